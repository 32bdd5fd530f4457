#include "Common/CallbackLock.h"

void CFlagLock::lock()
{
    std::unique_lock lock(m_mtxFlag);
    m_cvReleased.wait(lock, [this] { return !m_bHeld; });
    m_bHeld = true;
}

void CFlagLock::unlock()
{
    // Under the mutex: whoever takes the lock next may destroy it at once.
    const std::scoped_lock lock(m_mtxFlag);
    m_bHeld = false;
    m_cvReleased.notify_one();
}

void CCallbackLock::lock()
{
    m_mtxCallbacks.lock();
    m_held.lock();
}

void CCallbackLock::unlock()
{
    // The flag last: an operation that waits for it may destroy the lock at once.
    m_mtxCallbacks.unlock();
    m_held.unlock();
}
