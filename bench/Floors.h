#pragma once

#include "Container/Media/FFmpeg.h"
#include "bench/Meters.h"
#include "bench/Scenario.h"

#include <array>
#include <string>
#include <vector>

namespace Bench
{

/// What libavcodec alone takes on one thread, in ms of CPU time.
struct Floors
{
    double paced = 0; ///< F: for a second of the clip, decoded at its own pace.
    double gop = 0;   ///< G: for one GOP, decoded at full speed.
};

Floors MeasureFloors(const std::string& clipPath);

/// The frame threads that the library's decoder may use: one, as for live play; as many as it plays a recording with;
/// as many as it decodes a part of a GOP with, as a seek or a step needs.
inline constexpr std::array<int, 3> kFrameThreads{1, 4, 8};

/// libavcodec alone, as the library's decoder is opened, on a clip that it has read whole.
class CClipDecoder
{
public:
    CClipDecoder(const std::string& clipPath, const Clip& clip, int threads);

    /// The frames of a paused seek to the second, from their key frame to its own, until the last is handed out; then
    /// the codec is flushed, as for the next seek.
    Clock::duration DecodeSeek(int second) const;
    /// Every frame of the clip, at full speed.
    Clock::duration DecodeWhole() const;
    int Gops() const { return m_iGops; }

private:
    const Clip& m_clip;
    std::vector<Container::AvPtr<AVPacket>> m_packets;
    int m_iGops = 0;
    Container::AvPtr<AVCodecContext> m_pDecoder;
};

/// What libavcodec alone takes on each count of frame threads, in wall time unless it says CPU.
struct ThreadedDecodes
{
    /// The frames of the paused seeks, from their key frame to their own, until the last is handed out.
    std::array<CTimes, kFrameThreads.size()> seeks;
    /// The same, each after the pause that the player's seeks follow, in which the threads go idle as the decoder's do.
    std::array<CTimes, kFrameThreads.size()> spacedSeeks;
    /// For one GOP, decoded at full speed.
    std::array<double, kFrameThreads.size()> gop{};
    std::array<double, kFrameThreads.size()> gopCpu{};
};

ThreadedDecodes MeasureThreadedDecodes(const std::string& clipPath, const Clip& clip, int seeks);

} // namespace Bench
