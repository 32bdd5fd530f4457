#pragma once

#include <atomic>
#include <cstdint>

namespace QuorvidPluginManager
{

/// How the host wants the picture to move. Each flag is atomic: the operations change them under the control lock, but
/// the status hub, the host's queries and a sync group's operations on its members read or set them without it.
struct PlayState
{
    std::atomic<bool> m_bReverseStatus = false;     ///< The direction that the host asked for.
    std::atomic<bool> m_bPlayReverseStatus = false; ///< The direction that the decoder plays.
    std::atomic<bool> m_PauseStatus = false;
    std::atomic<bool> m_bFrameMode = false;
    std::atomic<bool> m_bFrameBackReplay = false; ///< A recording is stepped through the instant buffer.
    std::atomic<int> m_iDecodeType = 0;           ///< Which frames are decoded.
    /// The speed last set, by the host or by the group, whose speed sets it under the sync-group lock alone.
    std::atomic<int> m_bSyncGroupSpeed = 0;

    // The speed and the direction from before frame stepping.
    std::atomic<int> m_bFrameBeforeSpeed = 0;
    std::atomic<bool> m_bFrameBeforeReverseStatus = false;

    std::atomic<int64_t> m_tSwitchTime = 0; ///< Where the last start, seek or turn was to begin, in ms.
};

} // namespace QuorvidPluginManager
