#pragma once

#include "Base/Error.h"

#include <cstdint>

/// What a live stream has to tell, and which fields of RealStreamMsg::stError go with it.
enum class RealStreamMsgType : std::uint32_t
{
    Connected = 0,
    ConnectFailed = 1, ///< The connect's last error.
    Stopped = 6,
    SourceCode = 7,     ///< First: the source's code. Second: its value. Perhaps a text, or a stream key (code 15).
    KwomoError = 8,     ///< First: the code; and a text.
    EnableInfo = 9,     ///< First: 11. Second: the source's code, 0 or 1. Third: its value.
    KwomoNotice = 10,   ///< First: the code. Second: the SDK's message type; and a text.
    CascadedError = 11, ///< First: the code; its text is the map's entry kCascadingErrorInfo.
    SourceText = 12,    ///< First: the source's code; and a text.
};

constexpr const char* kCascadingErrorInfo = "cascading_error_info";

/// Valid only during the call that hands it over.
struct RealStreamMsg
{
    RealStreamMsgType iMsgType = RealStreamMsgType::Connected;
    Base::Error::ErrorCode stError;
};

namespace PreviewLogical
{

/// How a live stream reaches its player. The calls come one at a time, on the SDK's threads, the stream's own or the
/// one that stops it. A stop waits for a running call, so an observer cannot start or stop its stream from one.
class CRealStreamObserver
{
public:
    virtual ~CRealStreamObserver() = default;

    /// The two distribution types carry no bytes: their value stands in `length`.
    virtual void OnStreamData(const std::uint8_t* data, std::uint32_t length, int dataType) = 0;
    virtual void OnStreamMsg(const RealStreamMsg& message) = 0;
};

} // namespace PreviewLogical
