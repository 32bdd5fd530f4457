#pragma once

#include "PlayerCore/BackgroundTask.h"

#include <atomic>
#include <mutex>

namespace QuorvidPluginManager
{

/// What was asked of a recorded stream's source, and the flow control that asks it. Each flag is atomic.
struct SourceFlow
{
    std::atomic<int> m_iFluidMode = 0; ///< The flow control's rule set; with -1 nothing goes through the pool.
    std::atomic<bool> m_bStreamPause = false;
    std::atomic<int> m_iStreamSpeed = 1;
    std::atomic<bool> m_bStreamReverse = false;
    std::atomic<bool> m_bFrameDrop = false; ///< The source sends key frames only.

    std::atomic<bool> m_bOpposite = false;      ///< A re-take in the other direction has been ordered.
    std::atomic<bool> m_bReTakePending = false; ///< An order is owed once the directions agree again.

    std::mutex m_mtxTakeCheckBuffer;                     ///< Guards the start of an order.
    std::atomic<bool> m_iIsSetTakeCheckBufferEnd = true; ///< No order is running.
    CBackgroundTask m_thTakeCheckBuffer{"qv-flow"};
};

} // namespace QuorvidPluginManager
