#pragma once

#include <condition_variable>
#include <mutex>

/// A lock that is a flag under a mutex of its own, so that no mutex is held while the lock is. It suits a lock whose
/// waits are judged as they come: a callback of one player may wait for another player, and the other way round, only
/// not both at once. A fixed order of locks, such as ThreadSanitizer checks, cannot tell that from a deadlock, so no
/// mutex of this lock is in that order.
class CFlagLock
{
public:
    void lock();
    void unlock();

private:
    std::mutex m_mtxFlag; ///< Guards m_bHeld, and is held for nothing else.
    std::condition_variable m_cvReleased;
    bool m_bHeld = false;
};

/// A lock that callbacks hold on their way up, where the host may be called and take any player's locks, and that the
/// operations only wait for. A callback locks it as a mutex, whose order with the other locks on its way up is checked
/// like any. An operation holds it through a COperation, which holds no mutex: it may run in another player's callback,
/// and such a wait is judged as it comes (see CFlagLock).
class CCallbackLock
{
public:
    void lock();
    void unlock();

    /// Holds the lock while it lives, once the callback that has it has returned.
    class [[nodiscard]] COperation
    {
    public:
        explicit COperation(CCallbackLock& lock) : m_lock(lock.m_held) { m_lock.lock(); }
        ~COperation() { m_lock.unlock(); }
        COperation(const COperation&) = delete;
        COperation& operator=(const COperation&) = delete;

    private:
        CFlagLock& m_lock;
    };

private:
    std::mutex m_mtxCallbacks; ///< Held by a callback for the whole of its way up.
    CFlagLock m_held;
};
