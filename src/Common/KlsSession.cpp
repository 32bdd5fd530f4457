/*
 * Drives one session of the KLS client from creation to destruction. Open answers a session only
 * when both callbacks are set. Settings then go to the client, mostly as texts through SetParams,
 * and some record in the caller's StreamConfigValue what was accepted. Enlist adds the handle to a
 * list shared under g_mutexKLSSession, and Close takes it out before it stops and destroys the
 * session.
 */
#include "Common/KlsSession.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Runtime/Mutex.h"

#include <algorithm>
#include <array>

using SdkEntryPoints::Kls;

namespace
{

constexpr std::array kNotices = {KLS_MSGNOTIFY_ENABLE_INFO,   KLS_MSGNOTIFY_LINK_INFO, KLS_ERR_VKEK_INFO,
                                 KLS_MSGNOTIFY_LQM_DATA,      KLS_MSGNOTIFY_LQM_CONF,  KLS_MSGNOTIFY_QUALITY_CONF,
                                 KLS_MSGNOTIFY_PLAY_REFERENCE};

constexpr int kExplanationSize = 256;

// Where a refused report arose, in its error record.
constexpr int kReportErrorGroup = 2;
constexpr int kReportErrorDetail = 101;

// The name reportlink with the value 1 gives {"reportlink":1}, followed by the line feed that
// SetLocalIp cuts off.
std::string ObjectWith(const char* name, const Json::Value& value)
{
    Json::Value object;
    object[name] = value;
    return Base::WriteCompactJson(object);
}

} // namespace

bool IsKlsNotice(int code)
{
    return std::ranges::find(kNotices, code) != kNotices.end();
}

std::optional<CKlsSession> CKlsSession::Open(const LogContext& log, KLSMessageCallBack onMessage,
                                             KLSDataCallBack onData, void* user)
{
    const auto create = Kls.KLSClient_CreateSession.Get();
    // Without the entry point the handle is kNone, so that a missing function and a refused
    // creation share the failure path below, where `create` tells them apart.
    const CKlsSession session(create != nullptr ? create() : kNone, log);
    if (session.Handle() < 0)
    {
        const int code = create != nullptr ? QV_ERR_SESSION_FAILED : QV_ERR_KLS_ENTRY_MISSING;
        LOG_WARN(log, code, "[iHandle=%d] Failed to KLSClient_CreateSession!", log.Handle());
        Base::Error::SetLastError(code);
        return std::nullopt;
    }

    int result = session.Call(Kls.KLSClient_SetMsgCallBack, onMessage, user);
    // The second callback is tried only after the first was accepted, so `result` holds the first
    // refusal.
    if (result == QV_OK)
    {
        result = session.Call(Kls.KLSClient_SetPsDataCallBack, onData, user);
    }
    if (result != QV_OK)
    {
        // The handle has not left this function yet, so the session would leak if it were not
        // destroyed here.
        session.Destroy();
        // Stored after Destroy, so that the refused callback's code is the one left for the
        // caller.
        Base::Error::SetLastError(result);
        return std::nullopt;
    }
    return session;
}

int CKlsSession::SetToken(const std::string& token) const
{
    const int result = SetParams(token);
    if (result != QV_OK)
    {
        LOG_WARN(m_log, result,
                 "[iHandle=%d,iStreamHandle=%d] KLSClient_SetSessionParams set token Fail in RtspConnect!",
                 m_log.Handle(), m_iHandle);
        return result;
    }
    // Only the token's length is logged, which keeps its text out of this line.
    LOG_INFO(m_log, "[iHandle=%d,iStreamHandle=%d,iTokenLen=%zu] set token succ in RtspConnect!", m_log.Handle(),
             m_iHandle, token.size());
    return QV_OK;
}

int CKlsSession::AskForLinkReports() const
{
    // A refusal by the client passes as QV_OK, since SetSwitch has logged it; only a missing entry
    // point is an error for the caller.
    return SetSwitch("reportlink", true) == QV_ERR_KLS_ENTRY_MISSING ? QV_ERR_KLS_ENTRY_MISSING : QV_OK;
}

void CKlsSession::SetRtspTimeout(int seconds, StreamConfigValue& accepted) const
{
    if (Call(Kls.KLSClient_SetRtspTimeout, seconds) == QV_OK)
    {
        // After a refusal the field keeps the value that the caller had in it.
        accepted.iStreamTimeOut = seconds;
    }
}

void CKlsSession::SetWatermark(const std::string& config, StreamConfigValue& accepted) const
{
    if (config.empty())
    {
        return;
    }
    if (const int result = SetParams(config); result != QV_OK)
    {
        LOG_WARN(m_log, result,
                 "[iHandle=%d,iStreamHandle=%d,sUserWaterContent=%s,err_code=%d] KLSClient_SetSessionParams set "
                 "sUserWaterContent is failed!",
                 m_log.Handle(), m_iHandle, config.c_str(), result);
        return;
    }
    // The client has already taken the text as it stands; it is parsed here only to learn the
    // flag. With {"waterConfig":{"isWaterTrans":1}} the field becomes 1, and a text that cannot be
    // parsed gives 0. An empty or refused text returns earlier and leaves the field alone.
    const Json::Value root = Base::ParseJson(config).value_or(Json::Value());
    accepted.iWaterMark = Base::JsonInt(Base::JsonMember(root, "waterConfig"), "isWaterTrans").value_or(0);
}

void CKlsSession::AskForDistributionOptimize(StreamConfigValue& accepted) const
{
    // Unlike the timeout, this field is written either way: a refusal sets it to 0.
    accepted.iDistributionOptimize = SetSwitch("DistributionOptimize", true) == QV_OK ? 1 : 0;
}

void CKlsSession::SetLocalIp(const std::string& address) const
{
    std::string text = ObjectWith("localIp", address);
    text.pop_back();                    // This one text goes without a line feed.
    static_cast<void>(SetParams(text)); // Judged and logged there; the session works without it.
}

Base::Error::ErrorCode CKlsSession::Explain(int code) const
{
    char explanation[kExplanationSize] = {};
    // When the failure was a missing entry point, the client has nothing to say about it, and the
    // explanation stays empty.
    if (const auto explain = Kls.KLSClient_GetLastExtInfo.Get(); explain != nullptr && code != QV_ERR_KLS_ENTRY_MISSING)
    {
        explain(m_iHandle, explanation, kExplanationSize);
    }
    return {0, code, Base::BoundedText(explanation)};
}

void CKlsSession::Enlist() const
{
    const CScopedLock lock(g_mutexKLSSession);
    g_vKLSSession.push_back(m_iHandle);
}

int CKlsSession::SetLossRateDisplay(bool shown) const
{
    return SetSwitch("LossRateDisplay", shown);
}

bool CKlsSession::SendReport(const std::string& text) const
{
    const int result = Call(Kls.KLSClient_SendCustomParameter, text.c_str());
    if (result != QV_OK)
    {
        // The record names the place as well as the code, because the caller's bool tells only
        // that the report failed.
        Base::Error::SetLastError({kReportErrorGroup, kReportErrorDetail, result});
    }
    return result == QV_OK;
}

void CKlsSession::ResetCallBack() const
{
    // The calls log a refusal; the callbacks are cleared as far as the client lets them.
    static_cast<void>(Call(Kls.KLSClient_SetMsgCallBack, nullptr, nullptr));
    static_cast<void>(Call(Kls.KLSClient_SetPsDataCallBack, nullptr, nullptr));
}

void CKlsSession::Close() const
{
    {
        // The handle leaves the list first, so that whoever reads the list under the lock does not
        // find a destroyed session. The block frees the lock before the client is called.
        const CScopedLock lock(g_mutexKLSSession);
        // Does nothing for a session that was never enlisted, and removes the handle wherever it
        // was entered more than once.
        std::erase(g_vKLSSession, m_iHandle);
    }
    // The call logs a refusal, and the session is destroyed all the same.
    static_cast<void>(Call(Kls.KLSClient_Stop));
    Destroy();
    LOG_INFO(m_log, "[iHandle=%d,iStreamHandle=%d] StopTackStream is Success!", m_log.Handle(), m_iHandle);
}

void CKlsSession::Destroy() const
{
    // The call logs a refusal; nothing more can be done with the session.
    static_cast<void>(Call(Kls.KLSClient_DestroySession));
}

int CKlsSession::SetParams(const std::string& text) const
{
    // The length does not count the terminating zero.
    return Call(Kls.KLSClient_SetSessionParams, text.c_str(), static_cast<std::int32_t>(text.size()));
}

int CKlsSession::SetSwitch(const char* name, bool on) const
{
    // The switch is sent as the number 1 or 0, not as a JSON true or false.
    const int result = SetParams(ObjectWith(name, on ? 1 : 0));
    if (result != QV_OK)
    {
        LOG_WARN(m_log, result, "[iHandle=%d,iStreamHandle=%d] KLSClient_SetSessionParams %s Fail!", m_log.Handle(),
                 m_iHandle, name);
    }
    return result;
}

int CKlsSession::Judge(const char* name, int result) const
{
    if (result == QV_OK)
    {
        LOG_DEBUG(m_log, "[iHandle=%d,iStreamHandle=%d] %s is succ!", m_log.Handle(), m_iHandle, name);
        return QV_OK;
    }
    const auto lastError = Kls.KLSClient_GetLastError.Get();
    const int clientCode = lastError != nullptr ? lastError(m_iHandle) : QV_OK;
    // The client's own last error says more than the call's result and goes first. If it is QV_OK
    // or cannot be asked, the result itself is answered, so a failed call never turns into QV_OK.
    const int code = clientCode != QV_OK ? clientCode : result;
    LOG_WARN(m_log, code, "[iHandle=%d,iStreamHandle=%d] Failed to %s!", m_log.Handle(), m_iHandle, name);
    return code;
}

int CKlsSession::Missing(const char* name) const
{
    LOG_WARN(m_log, QV_ERR_KLS_ENTRY_MISSING, "[iHandle=%d] %s is NULL!", m_log.Handle(), name);
    return QV_ERR_KLS_ENTRY_MISSING;
}

void CSendDecodeInfoTask::Run()
{
    // A task whose session is kNone has nowhere to send its report and ends quietly.
    if (m_session.Handle() != CKlsSession::kNone)
    {
        // A refused report is lost: nobody waits for it.
        static_cast<void>(m_session.SendReport(m_strInfo));
    }
}
