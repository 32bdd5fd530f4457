#include "Base/Log.h"

#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Runtime/Mutex.h"
#include "Runtime/Process.h"
#include "Runtime/Thread.h"

#include <fcntl.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <cstdarg>
#include <optional>

namespace Base
{
namespace
{

constexpr const char* kFileName = "/QuorvidPluginManager.log";
constexpr size_t kMaxFileSize = 32 << 20;
constexpr size_t kOlderFilesKept = 4;
constexpr const char* kModules[] = {"PlayControlDebug", "PlayControlInfo", "PlayControlWarn", "PlayControlError"};

/// The rotating file. When it cannot be opened there is no log, and the library works on.
class CLogFile
{
public:
    CLogFile()
    {
        spdlog::file_event_handlers events;
        events.after_open = [](const std::string&, std::FILE* file) { fcntl(fileno(file), F_SETFD, FD_CLOEXEC); };
        try
        {
            m_sink.emplace(LogFolder() + kFileName, kMaxFileSize, kOlderFilesKept, false, events);
            m_sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%P:%t] %n %v");
        }
        catch (const spdlog::spdlog_ex&)
        {
            m_sink.reset();
        }
    }

    void Write(const char* module, std::string_view line)
    {
        if (m_sink)
        {
            m_sink->log({module, spdlog::level::info, line});
            m_sink->flush(); // The last lines before a host's crash are the ones that matter.
        }
    }

private:
    std::optional<spdlog::sinks::rotating_file_sink_mt> m_sink;
};

LogLevel LevelFromEnvironment()
{
    const int level = StringUtil::LeadingInt(XRT_GetEnv("QV_LOG_LEVEL").value_or(""));
    const bool known = level >= static_cast<int>(LogLevel::Debug) && level <= static_cast<int>(LogLevel::Error);
    return known ? static_cast<LogLevel>(level) : LogLevel::Info;
}

/// "Space::Class::Method" of a function's signature; of a lambda's, the function that it is written in.
std::string_view QualifiedName(std::string_view signature)
{
    const std::string_view head = signature.substr(0, signature.find('('));
    return head.substr(head.rfind(' ') + 1);
}

void WriteLine(const LogSite& site, const CLogPrefix* context, std::optional<int64_t> code, const char* format,
               va_list arguments) noexcept
{
    try
    {
        const std::string_view function = QualifiedName(site.signature);
        std::string line = Format("[%.*s line=%d] ", static_cast<int>(function.size()), function.data(), site.line);
        if (const std::string prefix = context ? context->Prefix() : ""; !prefix.empty())
        {
            line += "<" + prefix + "> ";
        }
        if (code)
        {
            line += Format("[0x%08x] ", static_cast<uint32_t>(*code));
        }
        line += UrlForLog(FormatList(format, arguments));
        const int module = static_cast<int>(site.level) - static_cast<int>(LogLevel::Debug);
        singleton<CLogFile>::instance().Write(kModules[module], line);
    }
    catch (const std::exception&)
    {
        // A full disk costs the line, and there is nowhere left to say so.
    }
}

/// Where the host begins in a URL whose authority begins at `begin`.
size_t FindHost(std::string_view text, size_t begin)
{
    std::string_view authority = text.substr(begin, text.find('/', begin) - begin);
    const size_t colon = authority.find(':');
    const bool cutInsidePassword = authority.find_first_of("@[") == authority.npos && colon != authority.npos &&
                                   authority.find_first_not_of("0123456789\\", colon + 1) != authority.npos;
    if (cutInsidePassword)
    {
        // What follows the colon is no port, so the "/" belongs to a password that was not escaped.
        authority = text.substr(begin, text.find_first_of(" \"", begin) - begin);
    }
    return begin + (authority.rfind('@') + 1);
}

[[maybe_unused]] const bool g_threadFailuresAreLogged = [] {
    XRT_SetThreadFailureHandler(
        [](const char* name, const char* what) { LOG_ERROR("thread %s failed: %s", name, what); });
    return true;
}();

} // namespace

const LogLevel g_logLevel = LevelFromEnvironment();

CLogPrefix& CLogPrefix::operator=(const CLogPrefix& other)
{
    SetPrefix(other.Prefix());
    return *this;
}

std::string CLogPrefix::Prefix() const
{
    CScopedLock lock(m_mtxPrefix);
    return m_strPrefix;
}

void CLogPrefix::SetPrefix(std::string prefix)
{
    CScopedLock lock(m_mtxPrefix);
    m_strPrefix = std::move(prefix);
}

#define WRITE_LINE(context, code)                      \
    va_list arguments;                                 \
    va_start(arguments, format);                       \
    WriteLine(site, context, code, format, arguments); \
    va_end(arguments)

void WriteLog(const LogSite& site, const char* format, ...) noexcept
{
    WRITE_LINE(nullptr, std::nullopt);
}

void WriteLog(const LogSite& site, int64_t code, const char* format, ...) noexcept
{
    WRITE_LINE(nullptr, code);
}

void WriteLog(const LogSite& site, const CLogPrefix& context, const char* format, ...) noexcept
{
    WRITE_LINE(&context, std::nullopt);
}

void WriteLog(const LogSite& site, const CLogPrefix& context, int64_t code, const char* format, ...) noexcept
{
    WRITE_LINE(&context, code);
}

std::string LogFolder()
{
    const std::string home = XRT_GetEnv("HOME").value_or("");
    const std::string state = XRT_GetEnv("XDG_STATE_HOME").value_or(home + "/.local/state");
    return XRT_GetEnv("QV_LOG_DIR").value_or(state + "/quorvid");
}

std::string UrlForLog(std::string_view text)
{
    constexpr std::string_view kPlain = "://";
    constexpr std::string_view kInJson = R"(:\/\/)";
    std::string result;
    for (;;)
    {
        const size_t plain = text.find(kPlain);
        const size_t inJson = text.find(kInJson);
        if (plain == text.npos && inJson == text.npos)
        {
            return result.append(text);
        }
        const size_t authority = plain < inJson ? plain + kPlain.size() : inJson + kInJson.size();
        result += text.substr(0, authority);
        text.remove_prefix(FindHost(text, authority));
    }
}

} // namespace Base
