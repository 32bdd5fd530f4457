#include "PlayerCore/BackgroundTask.h"

#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <utility>

namespace QuorvidPluginManager
{

struct CBackgroundTask::Run
{
    CCancelToken token;
    std::atomic<bool> ended = false;
    XRT_Thread thread; ///< Last, so that it is joined first.
};

CBackgroundTask::CBackgroundTask(const char* threadName) : m_pThreadName(threadName) {}

CBackgroundTask::~CBackgroundTask()
{
    Join();
}

bool CBackgroundTask::Start(Job job)
{
    const CScopedLock lock(m_mtxRuns);
    if (!m_vRuns.empty())
    {
        m_vRuns.back()->token.Cancel();
    }
    std::erase_if(m_vRuns, [](const auto& run) { return run->ended.load(); });

    Run& run = *m_vRuns.emplace_back(std::make_unique<Run>());
    const bool started = run.thread.Start(m_pThreadName, [&run, body = std::move(job)] {
        body(run.token);
        run.ended = true;
    });
    if (!started)
    {
        m_vRuns.pop_back();
    }
    return started;
}

void CBackgroundTask::Cancel()
{
    const CScopedLock lock(m_mtxRuns);
    if (!m_vRuns.empty())
    {
        m_vRuns.back()->token.Cancel();
    }
}

void CBackgroundTask::Join()
{
    // A job that is waited for may still start another.
    for (CUniqueLock lock(m_mtxRuns); !m_vRuns.empty(); lock.lock())
    {
        m_vRuns.back()->token.Cancel();
        auto ending = std::exchange(m_vRuns, {});
        lock.unlock();
        ending.clear();
    }
}

} // namespace QuorvidPluginManager
