#pragma once

#include "Runtime/Mutex.h"

/// A lock that is a flag under a mutex of its own, so that no mutex is held while the lock is. It suits a lock whose
/// waits are judged as they come: a callback of one player may wait for another player, and the other way round, only
/// not both at once. A fixed order of locks, such as ThreadSanitizer checks, cannot tell that from a deadlock, so no
/// mutex of this lock is in that order. Within one thread its rank is checked like any other's.
class QV_CAPABILITY("flag lock") CFlagLock
{
public:
    explicit CFlagLock(ELockRank rank) : m_rank(rank) {}

    void lock() QV_ACQUIRE();
    void unlock() QV_RELEASE();

private:
    friend class CCallbackLock;

    /// Waits for the flag and raises it, and lowers it, without telling the lock order.
    void Raise();
    void Lower();

    CMutex m_mtxFlag{ELockRank::FlagState}; ///< Held for nothing but m_bHeld.
    CConditionVariable m_cvReleased;
    bool m_bHeld QV_GUARDED_BY(m_mtxFlag) = false;
    const ELockRank m_rank;
};

/// A lock that callbacks hold on their way up, where the host may be called and take any player's locks, and that the
/// operations only wait for. A callback locks it as a mutex, whose order with the other locks on its way up is checked
/// like any. An operation holds it through a COperation, which holds no mutex: it may run in another player's callback,
/// and such a wait is judged as it comes (see CFlagLock).
class QV_CAPABILITY("callback lock") CCallbackLock
{
public:
    explicit CCallbackLock(ELockRank rank) : m_mtxCallbacks(rank), m_held(rank) {}

    void lock() QV_ACQUIRE();
    void unlock() QV_RELEASE();

    /// Tells the analysis that the caller holds the lock, where a callback of a library is made under it: as an
    /// operation, or else as a callback, which the builds that check the lock order check.
    void AssertHeld() const QV_ASSERT_CAPABILITY(this)
    {
        if (!LockOrder::kChecked || !LockOrder::IsHeld(&m_held))
        {
            m_mtxCallbacks.AssertHeld();
        }
    }

    /// Holds the lock while it lives, once the callback that has it has returned.
    class QV_SCOPED_CAPABILITY [[nodiscard]] COperation
    {
    public:
        explicit COperation(CCallbackLock& lock) QV_ACQUIRE(lock) : m_lock(lock) { m_lock.m_held.lock(); }
        ~COperation() QV_RELEASE() { m_lock.m_held.unlock(); }
        COperation(const COperation&) = delete;
        COperation& operator=(const COperation&) = delete;

    private:
        CCallbackLock& m_lock;
    };

private:
    CMutex m_mtxCallbacks; ///< Held by a callback for the whole of its way up.
    CFlagLock m_held;
};
