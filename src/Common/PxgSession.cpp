#include "Common/PxgSession.h"

#include "Base/Error.h"

using SdkEntryPoints::Pxg;

std::optional<CPxgSession> CPxgSession::Open(const LogContext& log, const std::string& token)
{
    const auto create = Pxg.Rivlet_CreateSession.Get();
    if (create == nullptr || !Pxg.Rivlet_SetContextEx || !Pxg.Rivlet_StartStream || !Pxg.Rivlet_StartStream_Downplat ||
        !Pxg.Rivlet_DestroySession)
    {
        static_cast<void>(Missing(log)); // It logs; the empty answer says the rest.
        return std::nullopt;
    }

    const CPxgSession session(create(), log);
    if (session.Handle() == 0)
    {
        static_cast<void>(session.Judge(Pxg.Rivlet_CreateSession.Name(), QV_ERR_SESSION_FAILED)); // It logs.
        return std::nullopt;
    }
    // The call logs a refusal, which the start does not see.
    static_cast<void>(
        session.Call(Pxg.Rivlet_SetContextEx, "token", token.c_str(), static_cast<uint32_t>(token.size())));
    return session;
}

int CPxgSession::CodeOfMessage(uint32_t message, int32_t value)
{
    if (message == PXG_MSG_STREAM && value == PXG_STREAM_BROKEN)
    {
        return QV_ERR_GATEWAY_BROKEN;
    }
    if (message == PXG_MSG_STREAM && value == PXG_STREAM_FAULT)
    {
        return QV_ERR_GATEWAY_STREAM;
    }
    return message == PXG_MSG_EXCEPTION ? QV_ERR_GATEWAY_NOTICE : QV_OK;
}

int CPxgSession::Start(const Request& request) const
{
    const auto withCommonFields = [&request](auto record) {
        record.pUrl = request.url;
        record.pUserName = request.userName;
        record.pPassword = request.password;
        record.pUserAgent = request.userAgent;
        record.pMsgCallBack = request.onMessage;
        record.pDataCallBack = request.onData;
        record.pUser = request.user;
        record.stStream = request.stream;
        return record;
    };
    if (request.viaPlatform)
    {
        const auto record = withCommonFields(PxgDownplatRequest{.pLocalIP = request.localIp});
        return Call(Pxg.Rivlet_StartStream_Downplat, &record);
    }
    const auto record = withCommonFields(PxgPlayRequest{.stTransport = request.transport});
    return Call(Pxg.Rivlet_StartStream, &record);
}

int CPxgSession::Judge(const char* name, int result) const
{
    if (result != QV_OK)
    {
        LOG_WARN(m_log, result, "[iHandle=%d] Failed to %s!", m_log.Handle(), name);
        Base::Error::SetLastError(result);
    }
    return result;
}

int CPxgSession::Missing(const LogContext& log)
{
    LOG_WARN(log, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] ERR_PXGRIVLET_FUN_LOAD_FAILD!", log.Handle());
    Base::Error::SetLastError(QV_ERR_SDK_ENTRY_MISSING);
    return QV_ERR_SDK_ENTRY_MISSING;
}
