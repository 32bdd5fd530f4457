#include "StreamLive/TackStreamFromDahuaSDK.h"

#include "Base/Log.h"
#include "Common/DahuaCalls.h"
#include "Common/SdkEntryPoints.h"

#include <cinttypes>

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Dahua;

constexpr int kSubStreamType = 1;
constexpr uint32_t kDataTypesToReceive = 0x0F;
constexpr uint32_t kDataTypesToClear = 0x1F;

void StopTackStream(const LogContext& context, int64_t handle)
{
    if (!Dahua.CLIENT_StopRealPlayEx)
    {
        LogDahuaEntryMissing(context);
    }
    else if (!Dahua.CLIENT_StopRealPlayEx(handle))
    {
        LogDahuaFailure(context, "StartTackStream:DaHuaSDK_StopRealPlayEx");
    }
    else
    {
        LOG_INFO(context, "[iHandle=%d] StopTackStream is Success!", context.Handle());
    }
}

} // namespace

bool CTackStreamFromDahuaSDK::Connect()
{
    const int64_t login = ReadDahuaLogin(m_param.strUrl);
    LOG_INFO(m_stLogInfo, "[iHandle=%d, lLoginHandle:%" PRId64 ", nChannelID:%d] StartTackStream is Called.",
             m_stLogInfo.Handle(), login, m_param.noChannel);
    if (!Dahua.CLIENT_RealPlayEx || !Dahua.CLIENT_SetRealDataCallBackEx2 || !Dahua.CLIENT_GetLastError)
    {
        return Fail(LogDahuaEntryMissing(m_stLogInfo));
    }

    const int playType = m_param.enumStreamType == kSubStreamType ? CLIENT_PLAY_SUB_STREAM : CLIENT_PLAY_MAIN_STREAM;
    const int64_t handle = Dahua.CLIENT_RealPlayEx(login, m_param.noChannel, 0, playType);
    if (handle == 0)
    {
        return Fail(LogDahuaFailure(m_stLogInfo, "StartTackStream:DaHuaSDK_RealPlayEx"));
    }
    LOG_INFO(m_stLogInfo, "StartTackStream:DaHuaSDK_RealPlayEx Succ!");

    if (!Dahua.CLIENT_SetRealDataCallBackEx2(handle, DahuaSDKRSCallBack, CallbackUser(), kDataTypesToReceive))
    {
        const int code = LogDahuaFailure(m_stLogInfo, "StartTackStream:DaHuaSDK_SetRealDataCallBackEx2");
        StopTackStream(m_stLogInfo, handle);
        return Fail(code);
    }
    HoldSession(handle, [context = m_stLogInfo, handle] { StopTackStream(context, handle); });
    PassHeadOnce();
    LOG_INFO(m_stLogInfo, "[iHandle=%d,iStreamHandle=%" PRId64 "] CTackStreamFromDahuaSDK::StartTackStream Success!",
             m_stLogInfo.Handle(), handle);
    return true;
}

void CTackStreamFromDahuaSDK::ResetCallBack(std::int64_t handle)
{
    if (!Dahua.CLIENT_SetRealDataCallBackEx)
    {
        LogDahuaEntryMissing(m_stLogInfo);
    }
    else if (!Dahua.CLIENT_SetRealDataCallBackEx(handle, nullptr, nullptr, kDataTypesToClear))
    {
        LogDahuaFailure(m_stLogInfo, "ResetCallBack:CLIENT_SetRealDataCallBackEx");
    }
}

void CTackStreamFromDahuaSDK::PassHeadOnce()
{
    std::call_once(m_headPassed, [this] { PassBlock(QV_STREAM_HEAD, kDahuaHead.data(), kDahuaHead.size()); });
}

void CTackStreamFromDahuaSDK::DahuaSDKRSCallBack(int64_t /*handle*/, uint32_t type, uint8_t* data, uint32_t length,
                                                 int64_t /*reserved*/, void* user)
{
    const Pass<CTackStreamFromDahuaSDK> source(user);
    if (source && type == CLIENT_DATA_RAW)
    {
        source->PassHeadOnce();
        source->PassBlock(QV_STREAM_DATA, data, length);
    }
}

} // namespace PreviewLogical
