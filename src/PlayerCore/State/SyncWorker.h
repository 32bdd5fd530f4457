#pragma once

#include "PlaybackControl/SyncQueue.h"
#include "PlayerCore/State/ControlState.h"
#include "Runtime/Mutex.h"

#include <atomic>

namespace QuorvidPluginManager
{

/// The player as a member of a sync group. Each member guards itself.
struct SyncWorker : virtual ControlState
{
    /// The sync-group lock: one group operation, join or leave at a time. Since a player leaves its group before it
    /// goes, the members that its holder has found stay alive. Its holder waits for nothing without a time limit.
    static inline CMutex s_mtxSyncGroup{ELockRank::SyncGroup};

    CSyncQueue m_syncQueue;
    bool m_bIsSynGroupSeek QV_GUARDED_BY(m_control) = false; ///< The running seek is the group's.
};

} // namespace QuorvidPluginManager
