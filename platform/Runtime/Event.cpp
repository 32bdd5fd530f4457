#include "Runtime/Event.h"
#include "Runtime/Mutex.h"

void XRT_Event::Set()
{
    // Notified under the lock, so that a waiter may destroy the event as soon as its wait returns.
    CScopedLock lock(m_mtxState);
    m_bSet = true;
    m_cvSet.notify_all();
}

void XRT_Event::Reset()
{
    CScopedLock lock(m_mtxState);
    m_bSet = false;
}

bool XRT_Event::IsSet() const
{
    CScopedLock lock(m_mtxState);
    return m_bSet;
}

void XRT_Event::Wait() const
{
    CUniqueLock lock(m_mtxState);
    m_cvSet.wait(lock, [this]() QV_REQUIRES(m_mtxState) { return m_bSet; });
}

bool XRT_Event::Wait(std::chrono::milliseconds timeout) const
{
    CUniqueLock lock(m_mtxState);
    return m_cvSet.wait_for(lock, timeout, [this]() QV_REQUIRES(m_mtxState) { return m_bSet; });
}
