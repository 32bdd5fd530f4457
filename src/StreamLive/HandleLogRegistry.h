#pragma once

#include "Common/LogContext.h"
#include "Runtime/Mutex.h"

#include <map>

namespace PreviewLogical
{

/// The log context of each open handle of one SDK, for code that has nothing but the handle. Thread-safe.
class CHandleLogRegistry
{
public:
    /// Replaces an entry of the same handle.
    void AddHandleLogInfo(int handle, const LogContext& context)
    {
        const CScopedLock lock(m_mtxEntries);
        m_mEntries.insert_or_assign(handle, context);
    }

    void DelHandleLogInfo(int handle)
    {
        const CScopedLock lock(m_mtxEntries);
        m_mEntries.erase(handle);
    }

    /// A context without a play handle when there is no entry.
    LogContext GetHandleLogInfo(int handle) const
    {
        const CScopedLock lock(m_mtxEntries);
        const auto found = m_mEntries.find(handle);
        return found != m_mEntries.end() ? found->second : LogContext{};
    }

private:
    mutable CMutex m_mtxEntries{ELockRank::HandleLogs};
    std::map<int, LogContext> m_mEntries QV_GUARDED_BY(m_mtxEntries);
};

} // namespace PreviewLogical
