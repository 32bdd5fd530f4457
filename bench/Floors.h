#pragma once

#include "bench/Meters.h"
#include "bench/Scenario.h"

#include <array>
#include <string>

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
