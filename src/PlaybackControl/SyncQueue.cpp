#include "PlaybackControl/SyncQueue.h"

#include "Base/Log.h"
#include "Common/CallScope.h"
#include "Runtime/Mutex.h"
#include "quorvid/codes.h"

namespace QuorvidPluginManager
{
namespace
{

constexpr bool OnlyTheNewestCounts(SyncGroupCommand kind)
{
    return kind == SyncGroupCommand::Seek || kind == SyncGroupCommand::Speed || kind == SyncGroupCommand::DragPosition;
}

int RunGuarded(const std::function<int()>& run)
{
    try
    {
        return run();
    }
    catch (const std::exception& error)
    {
        LOG_ERROR("A sync group's command failed: %s", error.what());
        return QV_ERR_NO_RESOURCES;
    }
}

} // namespace

bool CSyncQueue::Open(Report report)
{
    const CScopedLock lock(m_mtxSync);
    if (!m_bOpen)
    {
        m_bOpen = m_thSyncGroup.Start(
            [this, tell = std::move(report)](const CCancelToken& token) { SyncGropThread(token, tell); });
    }
    return m_bOpen;
}

void CSyncQueue::Close()
{
    const CScopedLock lock(m_mtxSync);
    m_bOpen = false;
    m_dCommands.clear();
    m_thSyncGroup.Cancel();
    m_cvChanged.notify_all();
}

void CSyncQueue::Post(SyncGroupCommand kind, std::function<int()> run)
{
    const CScopedLock lock(m_mtxSync);
    if (!m_bOpen)
    {
        return;
    }
    if (OnlyTheNewestCounts(kind) && !m_dCommands.empty() && m_dCommands.back().kind == kind)
    {
        m_dCommands.pop_back();
    }
    m_dCommands.push_back({kind, std::move(run)});
    m_cvChanged.notify_all();
}

bool CSyncQueue::WaitUntilIdle(std::chrono::milliseconds timeout)
{
    CUniqueLock lock(m_mtxSync);
    return m_cvChanged.wait_for(lock, CCallScope::IsInside(this) ? std::chrono::milliseconds() : timeout,
                                [this]() QV_REQUIRES(m_mtxSync) { return !m_bRunning && m_dCommands.empty(); });
}

void CSyncQueue::WaitForRunningCommand()
{
    CUniqueLock lock(m_mtxSync);
    m_cvChanged.wait(lock,
                     [this]() QV_REQUIRES(m_mtxSync) { return !m_bRunning || m_bOpen || CCallScope::IsInside(this); });
}

void CSyncQueue::SyncGropThread(const CCancelToken& token, const Report& report)
{
    const CCallScope ownThread(this);
    for (CUniqueLock lock(m_mtxSync);; lock.lock())
    {
        // The thread of an earlier membership may still be running its last command.
        m_cvChanged.wait(lock, [&]() QV_REQUIRES(m_mtxSync) {
            return token.IsCancelled() || (!m_bRunning && !m_dCommands.empty());
        });
        if (token.IsCancelled())
        {
            return;
        }
        const Command command = std::move(m_dCommands.front());
        m_dCommands.pop_front();
        m_bRunning = true;
        lock.unlock();

        const int result = RunGuarded(command.run);

        lock.lock();
        m_bRunning = false;
        m_cvChanged.notify_all();
        lock.unlock();
        report(command.kind, result);
    }
}

} // namespace QuorvidPluginManager
