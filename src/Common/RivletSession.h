#pragma once

#include "Base/Error.h"
#include "Common/LogContext.h"
#include "Common/SdkEntryPoints.h"

#include <cstdint>
#include <optional>
#include <string>

/// A session of the Rivlet client, with the steps that the live and the recorded source share. It is a plain value
/// that owns nothing: a task may keep a copy, and the client refuses a handle that is dead. Any thread may call it.
///
/// An int is 0, QV_ERR_RIVLET_ENTRY_MISSING or the client's own code. Every failure also becomes the thread's last
/// error, where the client's code is translated.
class CRivletSession
{
public:
    CRivletSession(std::int64_t handle, const LogContext& log)
        : m_iHandle(static_cast<std::int32_t>(handle)), m_log(log)
    {}

    /// A new session. The last error of a failure has the client's description.
    static std::optional<CRivletSession> Create(const LogContext& log);
    /// The same with both callbacks set.
    static std::optional<CRivletSession> Open(const LogContext& log, RivletMessageCallBack onMessage,
                                              RivletDataCallBack onData, void* user);

    std::int32_t Handle() const { return m_iHandle; }

    /// Calls the client with the session as its first argument, and logs a failure.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Call(const Entry& entry, Arguments... arguments) const
    {
        const auto function = entry.Get();
        return function != nullptr ? Judge(entry.Name(), function(m_iHandle, arguments...)) : Missing(entry.Name());
    }

    [[nodiscard]] int SetToken(const std::string& token) const;

    /// After a failed step of the start: adds the client's description to the last error, and destroys the session.
    void Abandon() const;

    /// Clears both callbacks, whatever becomes of the first.
    void ResetCallBack() const;
    /// Stops the session, and destroys it even if that fails. Answers the first failure, translated.
    [[nodiscard]] int Close() const;

private:
    void DescribeLastError() const;
    /// Leaves the last error alone.
    void Discard() const;
    [[nodiscard]] int Judge(const char* name, int result) const;
    [[nodiscard]] int Missing(const char* name) const;

    std::int32_t m_iHandle;
    LogContext m_log;
};
