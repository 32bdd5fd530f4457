#include "Runtime/Event.h"

void XRT_Event::Set()
{
    // Notified under the lock, so that a waiter may destroy the event as soon as its wait returns.
    std::lock_guard lock(m_mtxState);
    m_bSet = true;
    m_cvSet.notify_all();
}

void XRT_Event::Reset()
{
    std::lock_guard lock(m_mtxState);
    m_bSet = false;
}

bool XRT_Event::IsSet() const
{
    std::lock_guard lock(m_mtxState);
    return m_bSet;
}

void XRT_Event::Wait() const
{
    std::unique_lock lock(m_mtxState);
    m_cvSet.wait(lock, [this] { return m_bSet; });
}

bool XRT_Event::Wait(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mtxState);
    return m_cvSet.wait_for(lock, timeout, [this] { return m_bSet; });
}
