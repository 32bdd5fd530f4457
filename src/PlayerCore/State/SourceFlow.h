#pragma once

#include "PlayerCore/BackgroundTask.h"
#include "Runtime/Event.h"

#include <atomic>

namespace QuorvidPluginManager
{

/// As m_iFluidMode: nothing goes through the pool.
inline constexpr int kNoFluidControl = -1;

/// What was asked of a recorded stream's source, and the flow control that asks it. Each flag is atomic: the intake,
/// the status hub and the host's queries read them without the control lock. The source's pause and direction are
/// part of the player's mode (ModeState).
struct SourceFlow
{
    std::atomic<int> m_iFluidMode = 0; ///< The flow control's rule set: 0 and 1 are the full one, others the short one.
    std::atomic<int> m_iStreamSpeed = 1;
    std::atomic<bool> m_bFrameDrop = false; ///< The source sends key frames only.

    XRT_Event m_hCheckBuffer; ///< Asks the flow-control thread to judge the pool's level.
    CBackgroundTask m_thTakeCheckBuffer{"qv-flow"};
};

} // namespace QuorvidPluginManager
