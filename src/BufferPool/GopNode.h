#pragma once

#include "Container/Frame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace BufferPool
{

using Container::ByteView;
using Container::TimeSpan;

constexpr uint32_t kMebibyte = 1024 * 1024;

/// A GOP that is longer loses its tail.
constexpr uint32_t kMaxGopLength = 20 * kMebibyte;

enum class PacketKind
{
    Key,
    Predicted,
    Deep,  ///< A predicted frame that needs only its GOP's key frame.
    Other, ///< Sound or private data, which travels with the video frame before it.
};

/// One packet of the analyser.
struct Packet
{
    PacketKind kind = PacketKind::Other;
    int64_t timeMs = 0; ///< 0 when the stream gives none.
    ByteView bytes;
};

enum class EntryType
{
    None = 0,
    Key = 1,
    Run = 2,  ///< Ordinary predicted frames. They can only follow the key frame directly.
    Deep = 3, ///< A deep predicted frame, and the run that follows it.
};

/// A stretch of a GOP that is sent as one block.
struct SmartNode
{
    EntryType uFrameType = EntryType::None;
    uint32_t uOffset = 0; ///< Within the GOP's bytes.
    uint32_t uLength = 0;
    uint32_t uILength = 0; ///< What is sent of it when only key frames are wanted.
    TimeSpan times;
};

struct GopNode
{
    uint32_t uOffset = 0; ///< Of its slot in the ring.
    uint32_t uSize = 0;   ///< Of that slot.
    uint32_t uLength = 0;
    bool bWholeLeft = true;            ///< False when a backward source was cut before its earliest entries came.
    bool bWholeRight = true;           ///< False when a forward source was cut within it.
    std::vector<SmartNode> dSmartNode; ///< In the order of play, the key frame first.
    std::shared_ptr<const Container::Bytes> pHeld; ///< Its bytes, where the ring could not take them.

    bool IsEmpty() const { return dSmartNode.empty(); }
    int EntryCount() const { return static_cast<int>(dSmartNode.size()); }
    const SmartNode& Entry(int index) const { return dSmartNode[static_cast<size_t>(index)]; }

    /// The time that tells this GOP from every other, however much of it is there.
    int64_t KeyTime() const { return dSmartNode.front().times.beginMs; }

    /// The times that it can play without a gap. Empty when the stream gives no times.
    TimeSpan Times() const
    {
        TimeSpan span;
        for (int index = bWholeLeft ? 0 : 1; index < EntryCount(); ++index)
        {
            if (const TimeSpan& times = Entry(index).times; !times.IsEmpty())
            {
                span.Add(times.beginMs);
                span.Add(times.endMs);
            }
        }
        return span;
    }
};

} // namespace BufferPool
