#pragma once

#include "Common/LogContext.h"

#include <cstdint>
#include <map>
#include <mutex>

/// The log context of each open handle of one SDK, for code that has nothing but the handle. Thread-safe.
template <typename Handle = std::int64_t>
class CHandleLogRegistry
{
public:
    /// Replaces an entry of the same handle.
    void AddHandleLogInfo(const Handle& handle, const LogContext& context)
    {
        const std::scoped_lock lock(m_mtxEntries);
        m_mEntries.insert_or_assign(handle, context);
    }

    /// False when there was no entry.
    bool DelHandleLogInfo(const Handle& handle)
    {
        const std::scoped_lock lock(m_mtxEntries);
        return m_mEntries.erase(handle) > 0;
    }

    /// A context without a play handle when there is no entry.
    LogContext GetHandleLogInfo(const Handle& handle) const
    {
        const std::scoped_lock lock(m_mtxEntries);
        const auto found = m_mEntries.find(handle);
        return found != m_mEntries.end() ? found->second : LogContext{};
    }

private:
    mutable std::mutex m_mtxEntries;
    std::map<Handle, LogContext> m_mEntries;
};
