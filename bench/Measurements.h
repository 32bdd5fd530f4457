#pragma once

#include "bench/Meters.h"
#include "bench/Scenario.h"
#include "bench/Stages.h"

#include <string>

// Each starts and ends the library's environment, and throws if the library does not do as it is asked.

namespace Bench
{

/// What one camera of a wall costs.
struct CameraCost
{
    double cpuMsPerSecond = 0;
    double memory = 0; ///< In MiB.
};

CameraCost MeasureWall(const Clip& clip, int cameras, int seconds);
/// Of all cameras together.
int CountDroppedFrames(const Clip& clip, int cameras, int seconds);

CTimes MeasureLiveStart(const Clip& clip, int repeats);
/// From a frame's last byte in the stream-data callback to its pixels.
CTimes MeasureLiveDelay(const Clip& clip, int seconds);

/// Of one player that seeks and then steps back.
struct ScrubCost
{
    CTimes seeks;     ///< To random whole seconds, while paused.
    SeekTimes stages; ///< Of those seeks.
    /// libavcodec's own decode of each seek's frames on the frame threads that the player's decoder takes for them,
    /// timed just before the seek, so that a machine whose speed drifts meets both alike.
    CTimes decodesAlone;
    CTimes stepsBack;  ///< Through two GOP boundaries, the turn included.
    double memory = 0; ///< The most that the player has added, in MiB.
};

ScrubCost MeasureScrubbing(const Clip& clip, const std::string& clipPath, int seeks);

/// Of the whole recording at normal speed.
struct PlayCost
{
    double cpuMs = 0;
    double memory = 0; ///< The most that it has added, in MiB.
};

PlayCost MeasurePlay(const Clip& clip, bool backward);
int CountFramesShownBackward(const Clip& clip);

struct IdleCost
{
    double memory = 0; ///< In MiB.
    int threads = 0;
};

IdleCost MeasureIdleHandles(int count);

} // namespace Bench
