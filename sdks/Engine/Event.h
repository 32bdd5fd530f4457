#pragma once

#include "Engine/Status.h"

#include "Container/Frame.h"

namespace Engine
{

/// What a session tells its SDK, all in one order. Each SDK passes on what it has a form for.
enum class EventKind
{
    Begin,       ///< Once, before the stream's first block.
    Head,        ///< Once, after Begin, unless a test leaves it out.
    NewPosition, ///< A seek has taken effect, and no older block follows. It holds the head, to send that or a mark.
    Data,        ///< One whole pack, unless a test asks otherwise.
    DragPicture, ///< The key frame that Drag asked for, as one pack.
    End,         ///< The last block of the range has been delivered. A seek begins it again.
    Broken,      ///< Once: the stream is lost, and no more of it follows.
    TestMessage, ///< A test's message, to pass on as it is: `type`, `value` and `bytes`.
    TestBlock,   ///< A test's block, to pass on as it is: `type` and `bytes`.
};

struct Event
{
    EventKind kind = EventKind::Begin;
    Container::Bytes bytes;
    Container::FrameInfo frame; ///< Of Data and DragPicture.
    Status failure;             ///< Of Broken.
    int32_t type = 0;
    int32_t value = 0;
    bool bare = false; ///< Of TestMessage: without the session or the parameters that its form would give it.

    uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
};

/// The two ends of a TCP connection.
struct Connection
{
    std::string localAddress;
    uint16_t localPort = 0;
    std::string remoteAddress;
    uint16_t remotePort = 0;
};

} // namespace Engine
