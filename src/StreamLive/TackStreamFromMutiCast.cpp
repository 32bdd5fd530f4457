#include "StreamLive/TackStreamFromMutiCast.h"

#include "Base/Error.h"
#include "Base/Log.h"
#include "Common/ErrorCodes.h"
#include "Common/SdkEntryPoints.h"

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Grexa;

constexpr size_t kLongestStreamText = 1999;
constexpr uint16_t kSystemRtp = 4; ///< The system format in a head that we make up.

bool CanConnect()
{
    return Grexa.MultiCast_CreateSession && Grexa.MultiCast_GetLastError && Grexa.MultiCast_SetMsgCallBack &&
           Grexa.MultiCast_SetDataCallBack && Grexa.MultiCast_DestroySession && Grexa.MultiCast_Start;
}

/// Logs the client's `error`, stores it as the last error, and answers false.
bool Refused(const LogContext& context, const char* function, int error)
{
    const int code = ConvertMultiCastError(error);
    LOG_WARN(context, code, "[iHandle=%d,iRealError=%d] Failed to %s!", context.Handle(), error, function);
    Base::Error::SetLastError(code);
    return false;
}

template <typename Entry, typename... Arguments>
bool Call(const LogContext& context, const Entry& entry, int handle, Arguments... arguments)
{
    if (!entry || !Grexa.MultiCast_GetLastError)
    {
        LOG_WARN(context, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] %s is NULL!", context.Handle(), entry.Name());
        return false;
    }
    return entry(handle, arguments...) == 0 || Refused(context, entry.Name(), Grexa.MultiCast_GetLastError(handle));
}

void StopTackStream(const LogContext& context, int handle)
{
    Call(context, Grexa.MultiCast_Stop, handle);
    Call(context, Grexa.MultiCast_DestroySession, handle);
    LOG_INFO(context, "[iHandle=%d,iStreamHandle=%d] StopTackStream is Success!", context.Handle(), handle);
}

} // namespace

bool CTackStreamFromMutiCast::SetVideoEffect(const VideoEffect& /*effect*/)
{
    return Fail(QV_ERR_UNSUPPORTED);
}

bool CTackStreamFromMutiCast::Connect()
{
    if (!CanConnect())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_CLIENT_UNAVAILABLE, "[iHandle=%d] The multicast client lacks a function.",
                 m_stLogInfo.Handle());
        return Fail(QV_ERR_CLIENT_UNAVAILABLE);
    }
    if (m_param.strMultiCastJson.size() > kLongestStreamText)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[iHandle=%d] The multicast text is too long.", m_stLogInfo.Handle());
        return Fail(QV_ERR_PARAMS);
    }

    const int handle = Grexa.MultiCast_CreateSession();
    if (handle < 0)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_SESSION_FAILED, "[iHandle=%d,iRealError=%d] Failed to MultiCast_CreateSession!",
                 m_stLogInfo.Handle(), Grexa.MultiCast_GetLastError(handle));
        return Fail(QV_ERR_SESSION_FAILED);
    }
    OnInterrupt([context = m_stLogInfo, handle] { Call(context, Grexa.MultiCast_Stop, handle); });
    if (!RtspConnect(handle))
    {
        Grexa.MultiCast_DestroySession(handle);
        return false;
    }
    HoldSession(handle, [context = m_stLogInfo, handle] { StopTackStream(context, handle); });
    LOG_INFO(m_stLogInfo, "[iHandle=%d,iStreamHandle=%d] MultiCast_Start is Success!", m_stLogInfo.Handle(), handle);
    return true;
}

bool CTackStreamFromMutiCast::RtspConnect(int handle)
{
    if (!Call(m_stLogInfo, Grexa.MultiCast_SetMsgCallBack, handle, MutiCastMsgCallBack, CallbackUser()) ||
        !Call(m_stLogInfo, Grexa.MultiCast_SetDataCallBack, handle, MutiCastDataCallBack, CallbackUser()))
    {
        return false;
    }
    const int result = Grexa.MultiCast_Start(handle, m_param.iSubType, m_param.strMultiCastJson.c_str());
    return result == 0 || Refused(m_stLogInfo, Grexa.MultiCast_Start.Name(), result);
}

void CTackStreamFromMutiCast::ResetCallBack(std::int64_t handle)
{
    Call(m_stLogInfo, Grexa.MultiCast_SetMsgCallBack, static_cast<int>(handle), nullptr, nullptr);
    Call(m_stLogInfo, Grexa.MultiCast_SetDataCallBack, static_cast<int>(handle), nullptr, nullptr);
}

int32_t CTackStreamFromMutiCast::MutiCastDataCallBack(int32_t /*handle*/, void* user, uint32_t type, uint8_t* data,
                                                      uint32_t length)
{
    const Pass<CTackStreamFromMutiCast> source(user);
    if (!source)
    {
        return -1;
    }
    if (type >= MULTICAST_DATA_HEAD && type <= MULTICAST_DATA_OTHER)
    {
        source->PassBlockAfterHead(static_cast<int>(type), data, length, kSystemRtp);
    }
    return 0;
}

int32_t CTackStreamFromMutiCast::MutiCastMsgCallBack(int32_t /*handle*/, void* user, int32_t type, void* data)
{
    const Pass<CTackStreamFromMutiCast> source(user);
    if (source && type == MULTICAST_MSG_HEAD && data != nullptr)
    {
        source->PassBlockAfterHead(QV_STREAM_HEAD, static_cast<const uint8_t*>(data), QV_STREAM_HEAD_SIZE, kSystemRtp);
    }
    return 0;
}

} // namespace PreviewLogical
