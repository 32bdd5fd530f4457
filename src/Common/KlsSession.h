#pragma once

#include "Base/Error.h"
#include "Base/MessageLoop.h"
#include "Base/Singleton.h"
#include "Common/LogContext.h"
#include "Common/Records.h"
#include "Common/SdkEntryPoints.h"
#include "Runtime/Mutex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The KLS sessions whose streams are open, live and recorded, oldest first. An entry may be used only under the lock.
struct KlsSessionList : std::vector<std::int32_t>
{};
inline CMutex g_mutexKLSSession{ELockRank::KlsSession};
inline std::vector<std::int32_t>&
    g_vKLSSession QV_GUARDED_BY(g_mutexKLSSession) = Base::singleton<KlsSessionList>::instance();

/// Whether a message of the KLS client has this number, and parameters that are more than an error's value.
bool IsKlsNotice(int code);

/// A session of the KLS client, with the steps that the live and the recorded source share. It is a plain value that
/// owns nothing: a task may keep a copy, and the client refuses a handle that is dead. Any thread may call it.
///
/// An int is 0 or a code: QV_ERR_KLS_ENTRY_MISSING, or the client's own, which is never translated.
class CKlsSession
{
public:
    static constexpr std::int32_t kNone = -1;

    CKlsSession(std::int64_t handle, const LogContext& log) : m_iHandle(static_cast<std::int32_t>(handle)), m_log(log)
    {}

    /// A new session with both callbacks set. After a failure the thread's last error says why.
    static std::optional<CKlsSession> Open(const LogContext& log, KLSMessageCallBack onMessage, KLSDataCallBack onData,
                                           void* user);

    std::int32_t Handle() const { return m_iHandle; }

    /// Calls the client with the session as its first argument, and logs a failure.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Call(const Entry& entry, Arguments... arguments) const
    {
        const auto function = entry.Get();
        return function != nullptr ? Judge(entry.Name(), function(m_iHandle, arguments...)) : Missing(entry.Name());
    }

    // Before the play call. The session goes on without a setting that is refused, but for the token.

    [[nodiscard]] int SetToken(const std::string& token) const;
    /// Fails only without the entry point.
    [[nodiscard]] int AskForLinkReports() const;
    void SetRtspTimeout(int seconds, StreamConfigValue& accepted) const;
    void SetWatermark(const std::string& config, StreamConfigValue& accepted) const;
    void AskForDistributionOptimize(StreamConfigValue& accepted) const;
    void SetLocalIp(const std::string& address) const;

    /// The code of a refused play call with the client's explanation.
    Base::Error::ErrorCode Explain(int code) const;
    /// After a good play call: enters g_vKLSSession.
    void Enlist() const;

    [[nodiscard]] int SetLossRateDisplay(bool shown) const;
    /// After a failure the thread's last error says why.
    [[nodiscard]] bool SendReport(const std::string& text) const;

    /// Clears both callbacks, whatever becomes of the first.
    void ResetCallBack() const;
    /// Leaves g_vKLSSession, and stops and destroys the session. It goes on after every failure.
    void Close() const;
    /// For a session that never played.
    void Destroy() const;

private:
    [[nodiscard]] int SetParams(const std::string& text) const;
    [[nodiscard]] int SetSwitch(const char* name, bool on) const;
    [[nodiscard]] int Judge(const char* name, int result) const;
    [[nodiscard]] int Missing(const char* name) const;

    std::int32_t m_iHandle;
    LogContext m_log;
};

/// Sends a report on the link-information loop, perhaps after its source is gone. Without a session it does nothing.
class CSendDecodeInfoTask final : public Base::CTask
{
public:
    CSendDecodeInfoTask(CKlsSession session, std::string info)
        : m_session(std::move(session)), m_strInfo(std::move(info))
    {}

    void Run() override;

private:
    const CKlsSession m_session;
    const std::string m_strInfo;
};
