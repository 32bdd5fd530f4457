#pragma once

#include "Common/Guarded.h"
#include "PlayerCore/BackgroundTask.h"
#include "Runtime/Event.h"

#include <atomic>

namespace QuorvidPluginManager
{

/// As m_iFluidMode: nothing goes through the pool.
inline constexpr int kNoFluidControl = -1;

/// What a recorded stream's source has taken of what it was asked.
struct SourceAsk
{
    int speed = 1;
    bool keyFramesOnly = false; ///< The source sends key frames only.
};

/// What was asked of a recorded stream's source, and the flow control that asks it. The source's pause and direction
/// are part of the player's mode (ModeState).
struct SourceFlow
{
    std::atomic<int> m_iFluidMode = 0; ///< The flow control's rule set: 0 and 1 are the full one, others the short one.
    /// Changed under the control lock once the source has answered; the intake and the host's queries read it without.
    Guarded<SourceAsk> m_sourceAsk;

    XRT_Event m_hCheckBuffer; ///< Asks the flow-control thread to judge the pool's level.
    CBackgroundTask m_thTakeCheckBuffer{"qv-flow"};
};

} // namespace QuorvidPluginManager
