#pragma once

#include "Base/Log.h"

#include <atomic>

/// A component's identity in the log: its player's handle, and the prefix of the present stream. The `LOG_` macros
/// take it as their first argument. It may be assigned while other threads log with it.
class LogContext : public Base::CLogPrefix
{
public:
    LogContext() = default;
    LogContext(const LogContext& other) : CLogPrefix(other), m_iHandle(other.Handle()) {}

    LogContext& operator=(const LogContext& other)
    {
        CLogPrefix::operator=(other);
        SetHandle(other.Handle());
        return *this;
    }

    int Handle() const { return m_iHandle; }
    void SetHandle(int handle) { m_iHandle = handle; }

private:
    std::atomic<int> m_iHandle = -1; ///< Read without a lock by whoever logs.
};
