#include "Base/MessageLoop.h"

#include "Base/Log.h"
#include "Runtime/Mutex.h"

namespace Base
{
namespace
{

class CFunctionTask final : public CTask
{
public:
    explicit CFunctionTask(std::function<void()> job) : m_job(std::move(job)) {}
    void Run() override { m_job(); }

private:
    std::function<void()> m_job;
};

} // namespace

bool CMessageLoopBase::Start()
{
    CScopedLock control(m_mtxControl);
    CScopedLock lock(m_mtxQueues);
    if (!m_bRunning)
    {
        m_bRunning = m_thread.Start(m_pThreadName, [this] { RunTasks(); });
    }
    return m_bRunning;
}

void CMessageLoopBase::Stop()
{
    CScopedLock control(m_mtxControl);
    {
        CScopedLock lock(m_mtxQueues);
        m_bRunning = false;
    }
    m_cvChanged.notify_one();
    m_thread.Join();
}

bool CMessageLoopBase::PostTask(std::unique_ptr<CTask> task)
{
    return Post(false, std::move(task));
}

bool CMessageLoopBase::PostTask(std::function<void()> job)
{
    return job && PostTask(std::make_unique<CFunctionTask>(std::move(job)));
}

bool CMessageLoopBase::PostPriorityTask(std::unique_ptr<CTask> task)
{
    return Post(true, std::move(task));
}

size_t CMessageLoopBase::GetWorkTaskCount() const
{
    CScopedLock lock(m_mtxQueues);
    return m_dWorkTasks.size();
}

size_t CMessageLoopBase::GetPriorityTaskCount() const
{
    CScopedLock lock(m_mtxQueues);
    return m_dPriorityTasks.size();
}

bool CMessageLoopBase::Post(bool priority, std::unique_ptr<CTask> task)
{
    CScopedLock lock(m_mtxQueues);
    if (!m_bRunning || !task)
    {
        return false;
    }
    (priority ? m_dPriorityTasks : m_dWorkTasks).push_back(std::move(task));
    m_cvChanged.notify_one();
    return true;
}

std::unique_ptr<CTask> CMessageLoopBase::WaitForTask()
{
    CUniqueLock lock(m_mtxQueues);
    m_cvChanged.wait(lock, [this]() QV_REQUIRES(m_mtxQueues) {
        return !m_bRunning || !m_dPriorityTasks.empty() || !m_dWorkTasks.empty();
    });
    Queue& queue = m_dPriorityTasks.empty() ? m_dWorkTasks : m_dPriorityTasks;
    if (queue.empty())
    {
        return nullptr;
    }
    std::unique_ptr<CTask> task = std::move(queue.front());
    queue.pop_front();
    return task;
}

void CMessageLoopBase::RunTasks()
{
    while (const std::unique_ptr<CTask> task = WaitForTask())
    {
        try
        {
            task->Run();
        }
        catch (const std::exception& error)
        {
            LOG_ERROR("a task of %s failed: %s", m_pThreadName, error.what());
        }
    }
}

} // namespace Base
