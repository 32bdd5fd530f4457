#pragma once

#include "Common/Modes.h"
#include "PlayerCore/BackgroundTask.h"
#include "Runtime/Mutex.h"

#include <deque>
#include <functional>

namespace QuorvidPluginManager
{

/// The commands that a sync group has given one of its members. They run in order on a thread of the member's own, so
/// that a slow source holds up neither the host nor the other members. Any thread may call it.
class CSyncQueue
{
public:
    /// Is told how each command went, with no lock held and when the command no longer counts as running.
    using Report = std::function<void(SyncGroupCommand kind, int result)>;

    /// False when it gets no thread.
    [[nodiscard]] bool Open(Report report);
    /// Drops the commands that wait, and takes no more. It waits for nothing.
    void Close();
    /// After Close: waits until the thread has ended, its last report included. Not from that thread.
    void Join() { m_thSyncGroup.Join(); }

    /// Never waits. A seek, a speed and a drag position replace one of their own kind at the queue's end.
    void Post(SyncGroupCommand kind, std::function<int()> run);
    /// False when commands are left after that time. On the queue's own thread it does not wait.
    [[nodiscard]] bool WaitUntilIdle(std::chrono::milliseconds timeout);
    /// After Close. On the queue's own thread it does not wait.
    void WaitForRunningCommand();

private:
    struct Command
    {
        SyncGroupCommand kind;
        std::function<int()> run;
    };

    void SyncGropThread(const CCancelToken& token, const Report& report);

    CMutex m_mtxSync{ELockRank::SyncQueue};
    CConditionVariable m_cvChanged;
    std::deque<Command> m_dCommands QV_GUARDED_BY(m_mtxSync);
    bool m_bOpen QV_GUARDED_BY(m_mtxSync) = false;
    bool m_bRunning QV_GUARDED_BY(m_mtxSync) = false;

    CBackgroundTask m_thSyncGroup{"qv-sync"};
};

} // namespace QuorvidPluginManager
