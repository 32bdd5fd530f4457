/*
 * Hands posted states to the receiver one by one, on a thread that Post starts when none is
 * raising. A caller can keep the count from Posted and later ask HasSettled whether all up to it
 * are done with.
 */
#include "Decoder/Engine/StateQueue.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

void CStateQueue::Post(int state, int code, std::string text, StateMode mode)
{
    const CScopedLock lock(m_mtxStates);
    if (m_bClosed)
    {
        return;
    }
    m_states.push_back({state, code, std::move(text), mode});
    ++m_uPosted;
    if (!m_bRaising)
    {
        m_bRaising = m_thread.Start("qv-states", [this] { RaiseAll(); });
    }
}

void CStateQueue::Drop()
{
    const CScopedLock lock(m_mtxStates);
    DropWaiting();
}

void CStateQueue::Close()
{
    {
        const CScopedLock lock(m_mtxStates);
        m_bClosed = true;
        DropWaiting();
    }
    // Joined outside the lock, which RaiseAll needs in order to finish.
    m_thread.Join();
}

uint64_t CStateQueue::Posted() const
{
    const CScopedLock lock(m_mtxStates);
    return m_uPosted;
}

bool CStateQueue::HasSettled(uint64_t count) const
{
    const CScopedLock lock(m_mtxStates);
    return m_uSettled >= count;
}

void CStateQueue::DropWaiting()
{
    m_uSettled += m_states.size();
    m_states.clear();
}

void CStateQueue::RaiseAll()
{
    CUniqueLock lock(m_mtxStates);
    while (!m_states.empty())
    {
        State state = std::move(m_states.front());
        m_states.pop_front();
        lock.unlock();
        m_receiver(state.number, state.code, std::move(state.text), state.mode);
        lock.lock();
        ++m_uSettled;
    }
    // Cleared under the lock that saw the list empty, so no Post can slip between and leave its
    // state without a thread.
    m_bRaising = false;
}

} // namespace FRAMIX
