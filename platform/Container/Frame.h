#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Container
{

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

/// The values are those of the stream head.
enum class VideoCodec : uint16_t
{
    None = 0,
    H264 = 0x0100,
    H265 = 5,
};

/// The values are those of the stream head. AAC is carried as ADTS, G.711 as one channel at kG711SampleRate.
enum class AudioCodec : uint16_t
{
    None = 0,
    MuLaw = 0x7110,
    ALaw = 0x7111,
    Aac = 0x2001,
};

constexpr int kG711SampleRate = 8000;

struct Codecs
{
    VideoCodec video = VideoCodec::None;
    AudioCodec audio = AudioCodec::None;

    bool operator==(const Codecs&) const = default;
};

/// The values are those of the frame packet.
enum class FrameKind : uint8_t
{
    Key = 1,
    Predicted = 3, ///< Any video frame that is no key frame.
    Audio = 10,
};

/// What a stream says about a frame.
struct FrameInfo
{
    FrameKind kind = FrameKind::Key;
    int64_t timeMs = 0;      ///< When it is shown, since 1970 UTC. With B-frames the times of a stream do not rise.
    int16_t zoneMinutes = 0; ///< The camera's zone, east of UTC.
    Codecs codecs;           ///< Those of the whole stream, as its latest key frame named them.

    bool IsKey() const { return kind == FrameKind::Key; }
    bool IsVideo() const { return kind != FrameKind::Audio; }
};

/// One coded frame. Video is Annex B, and a key frame carries its parameter sets.
struct Frame : FrameInfo
{
    Bytes data;
};

/// The times that a GOP covers: from the least to the greatest of its video frames, in whatever order they come.
struct TimeSpan
{
    int64_t beginMs = std::numeric_limits<int64_t>::max();
    int64_t endMs = std::numeric_limits<int64_t>::min();

    void Add(int64_t timeMs)
    {
        beginMs = std::min(beginMs, timeMs);
        endMs = std::max(endMs, timeMs);
    }

    bool IsEmpty() const { return endMs < beginMs; }
    bool Holds(int64_t timeMs) const { return beginMs <= timeMs && timeMs <= endMs; }
};

} // namespace Container
