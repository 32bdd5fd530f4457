#include "StreamLive/TackStreamFromPXG.h"

#include "StreamLive/SourceMessages.h"

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Pxg;

constexpr int kViaPlatform = 1;

/// The stop that goes with a stream's start.
void Stop(const CPxgSession& session, bool viaPlatform)
{
    // The call logs a refusal; a stop goes on whatever the library answers.
    static_cast<void>(session.Call(viaPlatform ? Pxg.Rivlet_StopStreamDownplat : Pxg.Rivlet_StopStream));
}

void Close(const CPxgSession& session, bool viaPlatform)
{
    Stop(session, viaPlatform);
    // The call logs a refusal; the session is gone either way.
    static_cast<void>(session.Call(Pxg.Rivlet_DestroySession));
}

void LogMessage(const LogContext& log, std::uint32_t message, int value)
{
    if (message == PXG_MSG_RESULT)
    {
        LOG_INFO(log, "[iHandle=%d,iMsgType=%u] PXGMsgCallBack is called!", log.Handle(), message);
        return;
    }
    LOG_WARN(log, value, "[iHandle=%d,iMsgType=%u,eCode=%d] %s", log.Handle(), message, value,
             message == PXG_MSG_EXCEPTION ? "PXGMsg E_EXCEPTION_NOTICE_MSG!" : "PXGMsgCallBack is called!");
}

} // namespace

bool CTackStreamFromPXG::Connect()
{
    if (!Pxg.Rivlet_StopStream)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_SDK_ENTRY_MISSING, "ERR_PXGRIVLET_FUN_LOAD_FAILD!");
        return Fail(QV_ERR_SDK_ENTRY_MISSING);
    }
    const auto session = CPxgSession::Open(m_stLogInfo, m_param.token_value);
    if (!session)
    {
        return false;
    }

    const CPxgSession::Request request = MakeRequest();
    OnInterrupt([open = *session, viaPlatform = request.viaPlatform] { Stop(open, viaPlatform); });
    if (const int result = session->Start(request); result != QV_OK)
    {
        Close(*session, request.viaPlatform);
        return Fail(result);
    }
    HoldSession(session->Handle(), [open = *session, viaPlatform = request.viaPlatform, log = m_stLogInfo] {
        Close(open, viaPlatform);
        LOG_INFO(log, "[iHandle=%d] StopTackStream is Success!", log.Handle());
    });
    return true;
}

CPxgSession::Request CTackStreamFromPXG::MakeRequest() const
{
    const GatewayLiveInfo& gateway = m_param.stGateway;
    return {.viaPlatform = gateway.number == kViaPlatform,
            .url = m_param.strUrl.c_str(),
            .userName = m_param.szDeviceUserName.c_str(),
            .password = m_param.szDevicePassword.c_str(),
            .userAgent = gateway.text.c_str(),
            .localIp = m_param.strLocalIP.c_str(),
            .transport = {gateway.blockType, gateway.blockFirst, gateway.blockSecond},
            .onMessage = PXGMsgCallBack,
            .onData = PXGRSCallBackEx,
            .user = CallbackUser()};
}

bool CTackStreamFromPXG::MakeKeyFrame()
{
    return CPxgSession(StreamHandle(), m_stLogInfo).Call(Pxg.Rivlet_ForceIFrame) == QV_OK;
}

std::int32_t CTackStreamFromPXG::PXGRSCallBackEx(PxgSession /*session*/, std::int32_t dataType, const PxgBlock* block,
                                                 void* user)
{
    const Pass<CTackStreamFromPXG> source(user);
    if (!source)
    {
        return -1;
    }
    if (!IsStreamBlock(dataType))
    {
        return 0;
    }
    if (block == nullptr || block->pData == nullptr || block->iLength < 0)
    {
        LOG_WARN(source->m_stLogInfo, QV_ERR_PARAMS, "[iHandle=%d] pstDataBuffer  is NULL || iDataLen < 0.",
                 source->m_stLogInfo.Handle());
        return -1;
    }
    source->PassBlock(dataType, block->pData, static_cast<std::uint32_t>(block->iLength));
    return 0;
}

std::int32_t CTackStreamFromPXG::PXGMsgCallBack(std::uint32_t message, const std::int32_t* value, void* user)
{
    const Pass<CTackStreamFromPXG> source(user);
    if (!source || value == nullptr)
    {
        return -1;
    }
    LogMessage(source->m_stLogInfo, message, *value);
    if (const int code = CPxgSession::CodeOfMessage(message, *value); code != QV_OK)
    {
        source->PassMessage(CodeMessage(code, static_cast<int>(message)));
    }
    return 0;
}

} // namespace PreviewLogical
