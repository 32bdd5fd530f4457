#include "StreamLive/TackStreamFromRivlet.h"

#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"
#include "Container/Head.h"
#include "StreamLive/SourceMessages.h"

namespace PreviewLogical
{

using SdkEntryPoints::Rivlet;

bool CTackStreamFromRivlet::Connect()
{
    const auto session = CRivletSession::Open(m_stLogInfo, RivletMsgCallBack, RivletRSCallBackEx, CallbackUser());
    if (!session)
    {
        return false;
    }
    // The call logs a refusal; an interrupt has nobody to tell.
    OnInterrupt([open = *session] { static_cast<void>(open.Call(Rivlet.Rivlet_Stop)); });
    if (!Start(*session))
    {
        LOG_WARN(m_stLogInfo, "[iHandle=%d,Url=%s] RtspConnect is failed!", m_stLogInfo.Handle(),
                 m_param.strUrl.c_str());
        session->Abandon();
        return false;
    }

    // The close destroys the session even after a failure, which it logs.
    HoldSession(session->Handle(), [open = *session] { static_cast<void>(open.Close()); });
    LOG_INFO(m_stLogInfo, "[iHandle=%d,Url=%s] RtspConnect is Success!", m_stLogInfo.Handle(), m_param.strUrl.c_str());
    return true;
}

bool CTackStreamFromRivlet::Start(const CRivletSession& session) const
{
    constexpr int kNoTimeout = -1;

    if (!m_param.token_value.empty() && Rivlet.Rivlet_SetSessionParams &&
        session.SetToken(m_param.token_value) != QV_OK)
    {
        return false;
    }
    if (m_param.iTimeOut != kNoTimeout)
    {
        // The call logs a refusal; the session goes on with the client's own timeout.
        static_cast<void>(session.Call(Rivlet.Rivlet_SetRtspTimeout, m_param.iTimeOut));
    }
    return session.Call(Rivlet.Rivlet_Start, 0, m_param.strUrl.c_str(), RIVLET_MODULE_LIVE, RIVLET_METHOD_LIVE,
                        m_param.szDeviceUserName.c_str(), m_param.szDevicePassword.c_str()) == QV_OK;
}

void CTackStreamFromRivlet::ResetCallBack(std::int64_t handle)
{
    CRivletSession(handle, m_stLogInfo).ResetCallBack();
}

bool CTackStreamFromRivlet::MakeKeyFrame()
{
    return CRivletSession(StreamHandle(), m_stLogInfo).Call(Rivlet.Rivlet_ForceIFrame) == QV_OK;
}

void CTackStreamFromRivlet::SetGlobalRtspTimeout(int seconds)
{
    const auto setTimeout = Rivlet.Rivlet_SetGlobalRtspTimeout.Get();
    if (const int result = setTimeout != nullptr ? setTimeout(seconds) : QV_OK; result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d] Failed to Rivlet_SetGlobalRtspTimeout!", m_stLogInfo.Handle());
        Fail(ConvertRivletError(result));
    }
}

std::int32_t CTackStreamFromRivlet::RivletRSCallBackEx(std::int32_t /*session*/, void* user, std::int32_t dataType,
                                                       const std::uint8_t* data, std::int32_t length)
{
    const Pass<CTackStreamFromRivlet> source(user);
    if (!source || length < 0)
    {
        return -1;
    }
    if (IsStreamBlock(dataType))
    {
        source->PassBlockAfterHead(dataType, data, static_cast<std::uint32_t>(length), Container::kSystemProgramStream);
    }
    return 0;
}

std::int32_t CTackStreamFromRivlet::RivletMsgCallBack(std::int32_t session, void* user, std::int32_t code,
                                                      const std::int32_t* value)
{
    const Pass<CTackStreamFromRivlet> source(user);
    if (!source)
    {
        return -1;
    }
    if (value != nullptr)
    {
        const auto describe = Rivlet.Rivlet_GetErrMsgByErrCode.Get();
        LOG_WARN(source->m_stLogInfo, code, "[iHandle=%d,iStreamHandle=%d,value=%d] RivletMsgCallBack is called! %s",
                 source->m_stLogInfo.Handle(), session, *value,
                 Base::TextOrEmpty(describe != nullptr ? describe(code) : nullptr));
        source->PassMessage(RivletMessage(code, *value));
    }
    return 0;
}

} // namespace PreviewLogical
