#pragma once

#include "Runtime/Mutex.h"

#include <chrono>
#include <utility>

/// A value with a lock of its own, for texts and records that several threads use. The lock is held only inside
/// these calls and comes after all but the log's and the runtime's own, so the functions given to Read and Update must
/// call nothing but those. A thread may wait for a change.
template <typename T>
class Guarded
{
public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}

    T Load() const
    {
        const CScopedLock lock(m_mtxValue);
        return m_value;
    }

    void Store(T value) { Exchange(std::move(value)); }

    T Exchange(T value)
    {
        const CScopedLock lock(m_mtxValue);
        m_changed.notify_all();
        return std::exchange(m_value, std::move(value));
    }

    /// Looks at the value without copying it, and answers what `read` answers.
    template <typename Function>
    auto Read(Function read) const
    {
        const CScopedLock lock(m_mtxValue);
        return read(m_value);
    }

    /// Changes the value in one step, and answers what `update` answers.
    template <typename Function>
    auto Update(Function update)
    {
        const CScopedLock lock(m_mtxValue);
        m_changed.notify_all();
        return update(m_value);
    }

    /// Waits until `ready` answers true for the value, or until the deadline. Answers whether it did.
    template <typename Predicate>
    bool AwaitUntil(Predicate ready, std::chrono::steady_clock::time_point deadline) const
    {
        CUniqueLock lock(m_mtxValue);
        return m_changed.wait_until(lock, deadline, [&]() QV_REQUIRES(m_mtxValue) { return ready(m_value); });
    }

    /// One field of a record.
    template <typename Field, typename Record>
    Field Get(Field Record::*field) const
    {
        const CScopedLock lock(m_mtxValue);
        return m_value.*field;
    }

    template <typename Field, typename Record, typename Value>
    void Set(Field Record::*field, Value&& value)
    {
        const CScopedLock lock(m_mtxValue);
        m_changed.notify_all();
        m_value.*field = std::forward<Value>(value);
    }

private:
    mutable CMutex m_mtxValue{ELockRank::Guarded};
    /// Told of each change while the lock is held, before the change is made: a waiter sees it once the lock is free.
    mutable CConditionVariable m_changed;
    T m_value QV_GUARDED_BY(m_mtxValue){};
};
