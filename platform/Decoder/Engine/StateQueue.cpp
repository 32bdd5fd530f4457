#include "Decoder/Engine/StateQueue.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

void CStateQueue::Post(int state, int code, std::string text)
{
    const CScopedLock lock(m_mtxStates);
    if (m_bClosed)
    {
        return;
    }
    m_states.push_back({state, code, std::move(text)});
    if (!m_bRaising)
    {
        m_bRaising = m_thread.Start("qv-states", [this] { RaiseAll(); });
    }
}

void CStateQueue::Drop()
{
    const CScopedLock lock(m_mtxStates);
    m_states.clear();
}

void CStateQueue::Close()
{
    {
        const CScopedLock lock(m_mtxStates);
        m_bClosed = true;
        m_states.clear();
    }
    m_thread.Join();
}

void CStateQueue::RaiseAll()
{
    CUniqueLock lock(m_mtxStates);
    while (!m_states.empty())
    {
        State state = std::move(m_states.front());
        m_states.pop_front();
        lock.unlock();
        m_receiver(state.number, state.code, std::move(state.text));
        lock.lock();
    }
    m_bRaising = false;
}

} // namespace FRAMIX
