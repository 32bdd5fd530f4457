#include "Common/RivletSession.h"

#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"

using SdkEntryPoints::Rivlet;

std::optional<CRivletSession> CRivletSession::Create(const LogContext& log)
{
    const auto create = Rivlet.Rivlet_CreateSession.Get();
    const CRivletSession session(create != nullptr ? create() : -1, log);
    if (session.Handle() >= 0)
    {
        return session;
    }

    if (create != nullptr)
    {
        static_cast<void>(session.Judge(Rivlet.Rivlet_CreateSession.Name(), session.Handle())); // It logs.
        session.DescribeLastError();
    }
    else
    {
        static_cast<void>(session.Missing(Rivlet.Rivlet_CreateSession.Name())); // It logs.
    }
    return std::nullopt;
}

std::optional<CRivletSession> CRivletSession::Open(const LogContext& log, RivletMessageCallBack onMessage,
                                                   RivletDataCallBack onData, void* user)
{
    std::optional<CRivletSession> session = Create(log);
    if (!session)
    {
        return std::nullopt;
    }
    if (session->Call(Rivlet.Rivlet_SetMsgCallBack, onMessage, user) != QV_OK)
    {
        session->Discard();
        return std::nullopt;
    }
    if (session->Call(Rivlet.Rivlet_SetPsDataCallBack, onData, user) != QV_OK)
    {
        session->Abandon();
        return std::nullopt;
    }
    return session;
}

int CRivletSession::SetToken(const std::string& token) const
{
    return Call(Rivlet.Rivlet_SetSessionParams, token.c_str(), static_cast<std::int32_t>(token.size()));
}

void CRivletSession::Abandon() const
{
    DescribeLastError();
    Discard();
}

void CRivletSession::ResetCallBack() const
{
    // The calls log a refusal; the callbacks are cleared as far as the client lets them.
    static_cast<void>(Call(Rivlet.Rivlet_SetMsgCallBack, nullptr, nullptr));
    static_cast<void>(Call(Rivlet.Rivlet_SetPsDataCallBack, nullptr, nullptr));
}

int CRivletSession::Close() const
{
    const auto callIfPresent = [this](const auto& entry) {
        return entry && Call(entry) != QV_OK ? Base::Error::GetLastError().second : QV_OK;
    };
    const int stopped = callIfPresent(Rivlet.Rivlet_Stop);
    const int destroyed = callIfPresent(Rivlet.Rivlet_DestroySession);
    LOG_INFO(m_log, "[iHandle=%d,iStreamHandle=%d] StopTackStream is Success!", m_log.Handle(), m_iHandle);
    return stopped != QV_OK ? stopped : destroyed;
}

void CRivletSession::DescribeLastError() const
{
    constexpr int kDescriptionSize = 1024;

    const int code = Base::Error::GetLastError().second;
    const auto describe = Rivlet.Rivlet_GetLastErrorDescribe.Get();
    if (describe != nullptr && code != QV_ERR_RIVLET_ENTRY_MISSING)
    {
        char description[kDescriptionSize] = {};
        describe(m_iHandle, description, kDescriptionSize);
        Base::Error::SetLastError({0, code, Base::BoundedText(description)});
    }
}

void CRivletSession::Discard() const
{
    if (const auto destroy = Rivlet.Rivlet_DestroySession.Get())
    {
        destroy(m_iHandle);
    }
}

int CRivletSession::Judge(const char* name, int result) const
{
    if (result == QV_OK)
    {
        LOG_INFO(m_log, "[iHandle=%d,iStreamHandle=%d] %s is succ!", m_log.Handle(), m_iHandle, name);
        return QV_OK;
    }
    const int code = ConvertRivletError(result);
    LOG_WARN(m_log, code, "[iHandle=%d,iStreamHandle=%d,iRet=%d] Failed to %s!", m_log.Handle(), m_iHandle, result,
             name);
    Base::Error::SetLastError(code);
    return result;
}

int CRivletSession::Missing(const char* name) const
{
    LOG_WARN(m_log, QV_ERR_RIVLET_ENTRY_MISSING, "[iHandle=%d] %s is NULL!", m_log.Handle(), name);
    Base::Error::SetLastError(QV_ERR_RIVLET_ENTRY_MISSING);
    return QV_ERR_RIVLET_ENTRY_MISSING;
}
