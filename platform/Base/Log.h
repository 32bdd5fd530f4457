#pragma once

#include "Runtime/Mutex.h"

#include <cstdint>
#include <string>
#include <string_view>

/// One log line: an optional log context, an optional result code, then a printf format with its arguments.
///
///     LOG_INFO("InitEnv is called.");
///     LOG_WARN(m_stLogInfo, result, "[ihandle=%d] StartClips is Fails.", m_stLogInfo.Handle());
///
/// Below the log's level the arguments are not evaluated. Every URL in the line loses its user and password.
#define LOG_DEBUG(...) LOG_AT(::Base::LogLevel::Debug, __VA_ARGS__)
#define LOG_INFO(...) LOG_AT(::Base::LogLevel::Info, __VA_ARGS__)
#define LOG_WARN(...) LOG_AT(::Base::LogLevel::Warn, __VA_ARGS__)
#define LOG_ERROR(...) LOG_AT(::Base::LogLevel::Error, __VA_ARGS__)

#define LOG_AT(level, ...) \
    ((level) >= ::Base::g_logLevel ? ::Base::WriteLog({(level), __PRETTY_FUNCTION__, __LINE__}, __VA_ARGS__) : void())

namespace Base
{

enum class LogLevel
{
    Debug = 2,
    Info,
    Warn,
    Error,
};

/// `$QV_LOG_LEVEL`, as it was when the library loaded.
extern const LogLevel g_logLevel;

/// The text that begins a component's log lines. It may be replaced while other threads log with it.
class CLogPrefix
{
public:
    CLogPrefix() = default;
    CLogPrefix(const CLogPrefix& other) : m_strPrefix(other.Prefix()) {}
    CLogPrefix& operator=(const CLogPrefix& other);

    std::string Prefix() const;
    void SetPrefix(std::string prefix);

private:
    mutable CMutex m_mtxPrefix{ELockRank::LogPrefix};
    std::string m_strPrefix QV_GUARDED_BY(m_mtxPrefix);
};

struct LogSite
{
    LogLevel level;
    const char* signature;
    int line;
};

[[gnu::format(printf, 2, 3)]] void WriteLog(const LogSite& site, const char* format, ...) noexcept;
[[gnu::format(printf, 3, 4)]] void WriteLog(const LogSite& site, int64_t code, const char* format, ...) noexcept;
[[gnu::format(printf, 3, 4)]] void WriteLog(const LogSite& site, const CLogPrefix& context, const char* format,
                                            ...) noexcept;
[[gnu::format(printf, 4, 5)]] void WriteLog(const LogSite& site, const CLogPrefix& context, int64_t code,
                                            const char* format, ...) noexcept;

/// `$QV_LOG_DIR`, else "quorvid" in the user's state folder.
std::string LogFolder();

/// `text` without the user and password of each URL in it, also inside JSON. The log does this by itself; other texts
/// that people get to see need the call.
std::string UrlForLog(std::string_view text);

} // namespace Base
