#pragma once

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <deque>
#include <functional>
#include <memory>

namespace Base
{

/// A job for a message loop.
class CTask
{
public:
    virtual ~CTask() = default;
    virtual void Run() = 0;
};

/// Runs the tasks posted to it on one thread, in order, priority tasks first. Any thread may call it.
class CMessageLoopBase
{
public:
    explicit CMessageLoopBase(const char* threadName) : m_pThreadName(threadName) {}
    ~CMessageLoopBase() { Stop(); }

    /// Also after a `Stop`. True when the loop runs afterwards.
    [[nodiscard]] bool Start();
    /// Refuses new tasks, and returns when those that were taken have run.
    void Stop();

    /// False when the loop is stopped: the task is then destroyed without having run.
    [[nodiscard]] bool PostTask(std::unique_ptr<CTask> task);
    [[nodiscard]] bool PostTask(std::function<void()> job);
    [[nodiscard]] bool PostPriorityTask(std::unique_ptr<CTask> task);

    size_t GetWorkTaskCount() const;
    size_t GetPriorityTaskCount() const;

private:
    using Queue = std::deque<std::unique_ptr<CTask>>;

    [[nodiscard]] bool Post(bool priority, std::unique_ptr<CTask> task) QV_EXCLUDES(m_mtxQueues);
    /// Null once the loop is stopped and drained.
    std::unique_ptr<CTask> WaitForTask();
    void RunTasks();

    const char* m_pThreadName;
    CMutex m_mtxControl{ELockRank::MessageLoopControl}; ///< One start or stop at a time.
    XRT_Thread m_thread;

    mutable CMutex m_mtxQueues{ELockRank::MessageLoopQueues};
    CConditionVariable m_cvChanged;
    Queue m_dPriorityTasks QV_GUARDED_BY(m_mtxQueues);
    Queue m_dWorkTasks QV_GUARDED_BY(m_mtxQueues);
    bool m_bRunning QV_GUARDED_BY(m_mtxQueues) = false;
};

/// A loop that the process has one of, started and stopped with the environment.
template <const char* ThreadName>
class CProcessLoop : public CMessageLoopBase
{
public:
    CProcessLoop() : CMessageLoopBase(ThreadName) {}
    static CProcessLoop& instance() { return singleton<CProcessLoop>::instance(); }
};

inline constexpr char kNotifyLoopName[] = "qv-notify";
inline constexpr char kCleanupLoopName[] = "qv-cleanup";
inline constexpr char kRegisterLoopName[] = "qv-register";
inline constexpr char kLinkInfoLoopName[] = "qv-link-info";

using CMessageLoopForNotify = CProcessLoop<kNotifyLoopName>;
using CMessageLoopForCleanup = CProcessLoop<kCleanupLoopName>;
using CMessageLoopForRegister = CProcessLoop<kRegisterLoopName>;
using CMessageLoopForSendLinkInfo = CProcessLoop<kLinkInfoLoopName>;

} // namespace Base
