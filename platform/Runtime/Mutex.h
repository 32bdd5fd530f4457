#pragma once

#include "Runtime/LockOrder.h"
#include "Runtime/ThreadSafety.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <utility>

/// The project's mutex: a std::mutex with its rank in the lock order, which the analysis knows as a lock.
class QV_CAPABILITY("mutex") CMutex
{
public:
    explicit constexpr CMutex(ELockRank rank) : m_rank(rank) {}
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void lock() QV_ACQUIRE()
    {
        if constexpr (LockOrder::kChecked)
        {
            LockOrder::Taking(m_rank, this);
        }
        m_native.lock();
    }

    bool try_lock() QV_TRY_ACQUIRE(true)
    {
        const bool taken = m_native.try_lock();
        if (LockOrder::kChecked && taken)
        {
            LockOrder::Taken(m_rank, this);
        }
        return taken;
    }

    void unlock() QV_RELEASE()
    {
        m_native.unlock();
        if constexpr (LockOrder::kChecked)
        {
            LockOrder::Released(this);
        }
    }

    /// Tells the analysis that the caller holds the mutex, where it cannot see that itself. The builds that check the
    /// lock order check that too.
    void AssertHeld() const QV_ASSERT_CAPABILITY(this)
    {
        if constexpr (LockOrder::kChecked)
        {
            LockOrder::CheckHeld(m_rank, this);
        }
    }

private:
    friend class CUniqueLock;

    std::mutex m_native;
    const ELockRank m_rank;
};

/// Holds a lock while it lives: a CMutex, or any lock kind of the project.
template <typename Lock>
class QV_SCOPED_CAPABILITY [[nodiscard]] CScopedLock
{
public:
    explicit CScopedLock(Lock& lock) QV_ACQUIRE(lock) : m_lock(lock) { m_lock.lock(); }
    /// Takes over a lock that the caller holds, as a try_lock that succeeded leaves it.
    CScopedLock(Lock& lock, std::adopt_lock_t) QV_REQUIRES(lock) : m_lock(lock) {}
    ~CScopedLock() QV_RELEASE() { m_lock.unlock(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    Lock& m_lock;
};

/// Gives back a CMutex that the caller holds while it lives, and takes it again at its end, also when an exception
/// passes: for a call that must be made without the lock.
class QV_SCOPED_CAPABILITY [[nodiscard]] CScopedUnlock
{
public:
    explicit CScopedUnlock(CMutex& mutex) QV_RELEASE(mutex) : m_mutex(mutex) { m_mutex.unlock(); }
    ~CScopedUnlock() QV_RELEASE() { m_mutex.lock(); }
    CScopedUnlock(const CScopedUnlock&) = delete;
    CScopedUnlock& operator=(const CScopedUnlock&) = delete;

private:
    CMutex& m_mutex;
};

/// Holds a CMutex while it lives, except while it waits on a CConditionVariable or has given it back for a while.
class QV_SCOPED_CAPABILITY [[nodiscard]] CUniqueLock
{
public:
    explicit CUniqueLock(CMutex& mutex) QV_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~CUniqueLock() QV_RELEASE()
    {
        if (m_bOwned)
        {
            m_mutex.unlock();
        }
    }
    CUniqueLock(const CUniqueLock&) = delete;
    CUniqueLock& operator=(const CUniqueLock&) = delete;

    void lock() QV_ACQUIRE()
    {
        m_mutex.lock();
        m_bOwned = true;
    }

    void unlock() QV_RELEASE()
    {
        m_bOwned = false;
        m_mutex.unlock();
    }

private:
    friend class CConditionVariable;

    std::unique_lock<std::mutex> Lend() { return {m_mutex.m_native, std::adopt_lock}; }

    CMutex& m_mutex;
    bool m_bOwned = true;
};

/// A std::condition_variable that waits with a CUniqueLock. A predicate that reads guarded members says so:
/// `[this]() QV_REQUIRES(m_mtxState) { return m_bDone; }`.
class CConditionVariable
{
public:
    void notify_one() noexcept { m_native.notify_one(); }
    void notify_all() noexcept { m_native.notify_all(); }

    void wait(CUniqueLock& lock)
    {
        Waiting(lock, [this](auto& native) { m_native.wait(native); });
    }

    template <typename Predicate>
    void wait(CUniqueLock& lock, Predicate ready)
    {
        Waiting(lock, [&](auto& native) { m_native.wait(native, std::move(ready)); });
    }

    template <typename Rep, typename Period, typename... Predicate>
    auto wait_for(CUniqueLock& lock, const std::chrono::duration<Rep, Period>& timeout, Predicate... ready)
    {
        return Waiting(lock, [&](auto& native) { return m_native.wait_for(native, timeout, std::move(ready)...); });
    }

    template <typename Clock, typename Duration, typename... Predicate>
    auto wait_until(CUniqueLock& lock, const std::chrono::time_point<Clock, Duration>& deadline, Predicate... ready)
    {
        return Waiting(lock, [&](auto& native) { return m_native.wait_until(native, deadline, std::move(ready)...); });
    }

private:
    /// Lends the lock's mutex to the standard library for the wait, which gives it back and takes it again.
    template <typename Wait>
    static std::invoke_result_t<Wait, std::unique_lock<std::mutex>&> Waiting(CUniqueLock& lock, Wait wait)
    {
        struct Lent
        {
            std::unique_lock<std::mutex> native;
            ~Lent() { native.release(); }
        } lent{lock.Lend()};
        return wait(lent.native);
    }

    std::condition_variable m_native;
};
