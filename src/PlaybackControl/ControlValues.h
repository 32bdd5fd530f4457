#pragma once

#include "Common/Modes.h"
#include "PlayerCore/State/View.h"

namespace QuorvidPluginManager
{

/// From this speed on, only key frames are played.
constexpr int kKeyFrameSpeed = 5;

/// The speeds that a source can be asked for.
constexpr int kSlowestSourceSpeed = -4;
constexpr int kFastestSourceSpeed = 6;

/// The values of the setting "SmoothSwithchMode", beside 0, with which the pool serves turns.
constexpr int kPoolServesSpeeds = 1; ///< It also leaves out frames at high speed, in the source's place.
constexpr int kTurnsByReTake = -1;

/// The decode types beside the public ones.
constexpr int kDecodeForSteps = 6;
constexpr int kDecodeAdaptive = 7;

/// As a speed change's frames to throw away: the decoder chooses.
constexpr int kAnyFrames = -1;

constexpr DisplayWording kControlWording = {"is Success.", "is Fails."};

constexpr int PlayMode(bool reverse, bool keyFramesOnly)
{
    if (reverse)
    {
        return keyFramesOnly ? QV_PLAY_MODE_BACKWARD_KEY_FRAMES : QV_PLAY_MODE_BACKWARD;
    }
    return keyFramesOnly ? QV_PLAY_MODE_FORWARD_KEY_FRAMES : QV_PLAY_MODE_FORWARD;
}

} // namespace QuorvidPluginManager
