#pragma once

#include "Runtime/Mutex.h"

#include <utility>

/// A value with a lock of its own, for texts and records that several threads use. The lock is held only inside
/// these calls and comes after all but the log's and the runtime's own, so the functions given to Read and Update must
/// call nothing but those.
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
        return update(m_value);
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
        m_value.*field = std::forward<Value>(value);
    }

private:
    mutable CMutex m_mtxValue{ELockRank::Guarded};
    T m_value QV_GUARDED_BY(m_mtxValue){};
};
