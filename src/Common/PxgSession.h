#pragma once

#include "Common/LogContext.h"
#include "Common/SdkEntryPoints.h"

#include <optional>
#include <string>

/// A session of the gateway library, with the steps that the live and the recorded source share. It is a plain value
/// that owns nothing: a task may keep a copy. Any thread may call it.
///
/// An int is 0, QV_ERR_SDK_ENTRY_MISSING or the library's own code, and a failure is the thread's last error too.
class CPxgSession
{
public:
    /// What both start calls are given.
    struct Request
    {
        bool viaPlatform = false; ///< Rivlet_StartStream_Downplat in place of Rivlet_StartStream.
        const char* url = nullptr;
        const char* userName = nullptr;
        const char* password = nullptr;
        const char* userAgent = nullptr;
        const char* localIp = nullptr;        ///< Only by way of a platform.
        PxgTransport transport{.iMethod = 1}; ///< Only without one.
        PxgStreamBlock stream{.dScale = 1.0};
        PxgMessageCallBack onMessage = nullptr;
        PxgDataCallBack onData = nullptr;
        void* user = nullptr;
    };

    CPxgSession(PxgSession handle, const LogContext& log) : m_handle(handle), m_log(log) {}

    /// A new session that holds the token. After a failure the thread's last error says why.
    static std::optional<CPxgSession> Open(const LogContext& log, const std::string& token);

    /// The result code that a message of the library stands for, or 0 for one that only concerns the log.
    [[nodiscard]] static int CodeOfMessage(uint32_t message, int32_t value);

    PxgSession Handle() const { return m_handle; }

    /// Calls the library with the session as its first argument, and logs a failure.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Call(const Entry& entry, Arguments... arguments) const
    {
        const auto function = entry.Get();
        return function != nullptr ? Judge(entry.Name(), function(m_handle, arguments...)) : Missing(m_log);
    }

    [[nodiscard]] int Start(const Request& request) const;

private:
    [[nodiscard]] int Judge(const char* name, int result) const;
    [[nodiscard]] static int Missing(const LogContext& log);

    PxgSession m_handle;
    LogContext m_log;
};
