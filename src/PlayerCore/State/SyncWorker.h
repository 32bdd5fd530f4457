#pragma once

#include "Common/Modes.h"
#include "PlayerCore/BackgroundTask.h"

#include <atomic>
#include <mutex>

namespace QuorvidPluginManager
{

/// The player as a member of a sync group.
struct SyncWorker
{
    /// The sync slot's lock: guards the command.
    std::mutex m_mtxSync;
    SyncGroupCommand m_iEvent = SyncGroupCommand::Idle;

    std::atomic<bool> m_bIsSynGroupSeek = false;
    std::atomic<bool> m_bSynClearBuf = false;

    CBackgroundTask m_thSyncGroup{"qv-sync"};
};

} // namespace QuorvidPluginManager
