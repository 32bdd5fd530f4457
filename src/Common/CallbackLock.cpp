#include "Common/CallbackLock.h"

// A lock kind is made of other locks, in ways that the analysis cannot tell from what it declares: its own functions
// are not analysed.

void CFlagLock::lock() QV_NO_THREAD_SAFETY_ANALYSIS
{
    if constexpr (LockOrder::kChecked)
    {
        LockOrder::Taking(m_rank, this);
    }
    Raise();
}

void CFlagLock::unlock() QV_NO_THREAD_SAFETY_ANALYSIS
{
    Lower();
    if constexpr (LockOrder::kChecked)
    {
        LockOrder::Released(this);
    }
}

void CFlagLock::Raise()
{
    CUniqueLock lock(m_mtxFlag);
    m_cvReleased.wait(lock, [this]() QV_REQUIRES(m_mtxFlag) { return !m_bHeld; });
    m_bHeld = true;
}

void CFlagLock::Lower()
{
    // Under the mutex: whoever takes the lock next may destroy it at once.
    const CScopedLock lock(m_mtxFlag);
    m_bHeld = false;
    m_cvReleased.notify_one();
}

void CCallbackLock::lock() QV_NO_THREAD_SAFETY_ANALYSIS
{
    m_mtxCallbacks.lock();
    m_held.Raise();
}

void CCallbackLock::unlock() QV_NO_THREAD_SAFETY_ANALYSIS
{
    // The flag last: an operation that waits for it may destroy the lock at once.
    m_mtxCallbacks.unlock();
    m_held.Lower();
}
