#pragma once

#include "Runtime/Event.h"
#include "Runtime/Mutex.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace QuorvidPluginManager
{

/// Tells a background task that it is no longer wanted.
class CCancelToken
{
public:
    void Cancel() { m_cancelled.Set(); }
    bool IsCancelled() const { return m_cancelled.IsSet(); }
    /// False when the task is cancelled, which ends the sleep at once.
    bool Sleep(std::chrono::milliseconds time) const { return !m_cancelled.Wait(time); }

private:
    XRT_Event m_cancelled;
};

/// One job on a thread of its own. Only Join waits for it, so a job that is inside a host callback, or waiting for
/// the control lock, can be cancelled or replaced under any lock, and by itself. All calls are thread-safe.
class CBackgroundTask
{
public:
    using Job = std::function<void(const CCancelToken&)>;

    /// `threadName` is a literal of at most 15 characters.
    explicit CBackgroundTask(const char* threadName);
    ~CBackgroundTask();

    /// Cancels the job before it. False when no thread could be started.
    [[nodiscard]] bool Start(Job job);
    void Cancel();
    /// Cancels the job and waits until it and all before it have ended. Not from the job itself.
    void Join();

private:
    struct Run;

    const char* const m_pThreadName;
    CMutex m_mtxRuns{ELockRank::BackgroundRuns};
    std::vector<std::unique_ptr<Run>> m_vRuns QV_GUARDED_BY(m_mtxRuns); ///< The newest last; all others are cancelled.
};

} // namespace QuorvidPluginManager
