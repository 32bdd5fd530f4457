#include "StreamPlayback/PauseSpeedQueue.h"
#include "Runtime/Mutex.h"

namespace PlaybackLogical
{

void CPauseSpeedQueue::Push(const KLSPauseSpeedCmd& command)
{
    const CScopedLock lock(m_mutexPauseSpeedCmd);
    if (m_bStopPauseSpeed)
    {
        return;
    }
    std::erase_if(m_dPauseSpeedCmd, [](const KLSPauseSpeedCmd& waiting) { return waiting.bSetPause; });
    m_dPauseSpeedCmd.push_back(command);
    m_cvChanged.notify_one();
    if (!m_thPauseSpeed.IsJoinable())
    {
        // Without a thread the command waits in the queue, and the next one tries again.
        static_cast<void>(m_thPauseSpeed.Start("qv-pause-speed", [this] { SetPauseSpeed(); }));
    }
}

void CPauseSpeedQueue::Stop()
{
    {
        const CScopedLock lock(m_mutexPauseSpeedCmd);
        m_bStopPauseSpeed = true;
        m_cvChanged.notify_one();
    }
    m_thPauseSpeed.Join();
}

void CPauseSpeedQueue::SetPauseSpeed()
{
    while (true)
    {
        CUniqueLock lock(m_mutexPauseSpeedCmd);
        m_cvChanged.wait(lock, [this]() QV_REQUIRES(m_mutexPauseSpeedCmd) {
            return m_bStopPauseSpeed || !m_dPauseSpeedCmd.empty();
        });
        if (m_bStopPauseSpeed)
        {
            return;
        }
        const KLSPauseSpeedCmd command = m_dPauseSpeedCmd.front();
        m_dPauseSpeedCmd.pop_front();
        lock.unlock();
        m_fnExecute(command);
    }
}

} // namespace PlaybackLogical
