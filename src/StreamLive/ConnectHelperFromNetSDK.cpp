#include "StreamLive/ConnectHelperFromNetSDK.h"

#include "Base/Singleton.h"
#include "Common/DeviceError.h"
#include "Common/SdkEntryPoints.h"
#include "StreamLive/HandleLogRegistry.h"

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Vantor;

struct DeviceHandleLogs : CHandleLogRegistry
{};

DeviceHandleLogs& HandleLogs()
{
    return Base::singleton<DeviceHandleLogs>::instance();
}

/// One operation of the helper on a stream: it checks what the operation needs, and logs how its SDK calls went.
class CStreamCall
{
public:
    CStreamCall(const char* operation, int handle, const LogContext& log)
        : m_pOperation(operation), m_iHandle(handle), m_log(log)
    {}
    CStreamCall(const char* operation, int handle)
        : CStreamCall(operation, handle, HandleLogs().GetHandleLogInfo(handle))
    {}

    const LogContext& Log() const { return m_log; }

    template <typename... Entries>
    bool Has(const Entries&... entries) const
    {
        return (Vantor.LNK_DEV_GetLastError && ... && entries) ||
               Refuse(QV_ERR_SDK_ENTRY_MISSING, "ERR_TAKESTREAM_EXPORTFUN_NULL.");
    }

    bool HasStream() const
    {
        return m_iHandle != LNK_DEV_INVALID_HANDLE || Refuse(QV_ERR_SESSION_FAILED, "StreamHandle is invalidHandle!");
    }

    /// Calls `entry` with the stream's handle and the arguments.
    template <typename Entry, typename... Arguments>
    bool Make(const Entry& entry, Arguments... arguments) const
    {
        if (!entry(m_iHandle, arguments...))
        {
            LogFailure(entry);
            return false;
        }
        LOG_INFO(m_log, "[iHandle=%d,iStreamHandle=%d] %s is succ!", m_log.Handle(), m_iHandle, entry.Name());
        return true;
    }

    void LogFailure(const CEntryPointBase& entry) const
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(m_log, error.code, "[iHandle=%d,iStreamHandle=%d,iError=%u] %s is failed!", m_log.Handle(), m_iHandle,
                 error.sdkCode, entry.Name());
    }

private:
    bool Refuse(int code, const char* reason) const
    {
        Base::Error::SetLastError(code);
        LOG_WARN(m_log, code, "[iHandle=%d,iStreamHandle=%d]%s is failed. %s", m_log.Handle(), m_iHandle, m_pOperation,
                 reason);
        return false;
    }

    const char* const m_pOperation;
    const int m_iHandle;
    const LogContext m_log;
};

} // namespace

int CConnectHelperFromNetSDK::StartTackStream(int userId, const LNK_DEV_LIVE_REQUEST& request, const LogContext& log)
{
    const CStreamCall call(__func__, LNK_DEV_INVALID_HANDLE, log);
    if (!call.Has(Vantor.LNK_DEV_RealPlay_V40, Vantor.LNK_DEV_SetRealDataCallBackEx))
    {
        return LNK_DEV_INVALID_HANDLE;
    }

    const int handle = Vantor.LNK_DEV_RealPlay_V40(userId, &request, nullptr, nullptr);
    LOG_INFO(log, "[iHandle=%d,iStreamHandle=%d,reconnectMode=%d] VANTOR_DVR_RealPlay_V40 Called!", log.Handle(),
             handle, request.byReconnectMode);
    if (handle == LNK_DEV_INVALID_HANDLE)
    {
        call.LogFailure(Vantor.LNK_DEV_RealPlay_V40);
        return handle;
    }
    HandleLogs().AddHandleLogInfo(handle, log);
    LOG_INFO(log, "[iHandle=%d,iStreamHandle=%d] VANTOR_DVR_RealPlay_V40 Successed!", log.Handle(), handle);
    return handle;
}

bool CConnectHelperFromNetSDK::StopTackStream(int handle)
{
    const CStreamCall call(__func__, handle);
    const LogContext& log = call.Log();
    LOG_INFO(log, "[iHandle=%d,iStreamHandle=%d]CConnectHelperFromNetSDK::StopTackStream is called!", log.Handle(),
             handle);
    // A refused stop leaves the stream alive, and its blocks still name the handle.
    if (!call.Has(Vantor.LNK_DEV_StopRealPlay) || !call.HasStream() || !call.Make(Vantor.LNK_DEV_StopRealPlay))
    {
        return false;
    }
    HandleLogs().DelHandleLogInfo(handle);
    LOG_INFO(log, "[iHandle=%d,iStreamHandle=%d] CConnectHelperFromNetSDK::StopTackStream is Success!", log.Handle(),
             handle);
    return true;
}

bool CConnectHelperFromNetSDK::SetCallBack(int handle, LNK_DEV_DataCallBack callBack, void* user)
{
    const CStreamCall call(callBack != nullptr ? __func__ : "ResetCallBack", handle);
    return call.Has(Vantor.LNK_DEV_SetRealDataCallBackEx) && call.HasStream() &&
           call.Make(Vantor.LNK_DEV_SetRealDataCallBackEx, callBack, user);
}

bool CConnectHelperFromNetSDK::ResetCallBack(int handle)
{
    return SetCallBack(handle, nullptr, nullptr);
}

bool CConnectHelperFromNetSDK::GetVideoEffect(int handle, VideoEffect& effect)
{
    const CStreamCall call(__func__, handle);
    return call.Has(Vantor.LNK_DEV_ClientGetVideoEffect) && call.HasStream() &&
           call.Make(Vantor.LNK_DEV_ClientGetVideoEffect, &effect.brightness, &effect.contrast, &effect.saturation,
                     &effect.hue);
}

bool CConnectHelperFromNetSDK::SetVideoEffect(int handle, const VideoEffect& effect)
{
    const CStreamCall call(__func__, handle);
    return call.Has(Vantor.LNK_DEV_ClientSetVideoEffect) && call.HasStream() &&
           call.Make(Vantor.LNK_DEV_ClientSetVideoEffect, effect.brightness, effect.contrast, effect.saturation,
                     effect.hue);
}

bool CConnectHelperFromNetSDK::MakeKeyFrame(int userId, const LNK_DEV_KEY_FRAME_REQUEST& request, const LogContext& log)
{
    if (!CStreamCall(__func__, LNK_DEV_INVALID_HANDLE, log).Has(Vantor.LNK_DEV_RemoteControl))
    {
        return false;
    }
    if (!Vantor.LNK_DEV_RemoteControl(userId, LNK_DEV_MAKE_KEY_FRAME, &request, sizeof(request)))
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(log, error.code, "[iHandle=%d,userid=%d,iError=%u] LNK_DEV_RemoteControl is failed in MakeKeyFrame!",
                 log.Handle(), userId, error.sdkCode);
        return false;
    }
    LOG_INFO(log, "[iHandle=%d,userid=%d] LNK_DEV_RemoteControl is succ in MakeKeyFrame!", log.Handle(), userId);
    return true;
}

int CZeroChanRealStreamFromNetSDK::StartTackStream(int userId, const LNK_DEV_ZERO_REQUEST& request, void* user)
{
    const CStreamCall call("CZeroChanRealStreamFromNetSDK::StartTackStream", LNK_DEV_INVALID_HANDLE);
    if (!call.Has(Vantor.LNK_DEV_ZeroStartPlay, Vantor.LNK_DEV_SetRealDataCallBackEx))
    {
        return LNK_DEV_INVALID_HANDLE;
    }

    const int handle = Vantor.LNK_DEV_ZeroStartPlay(userId, &request, nullptr, user, true);
    if (handle == LNK_DEV_INVALID_HANDLE)
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(error.code,
                 "[iStreamHandle=%d,userID=%d,lChannel=%d,lLinkMode=%d,iError=%u] Failed to LNK_DEV_ZeroStartPlay in "
                 "CZeroChanRealStreamFromNetSDK::StartTackStream!",
                 handle, userId, request.lChannel, request.lLinkMode, error.sdkCode);
        return handle;
    }
    LOG_INFO("[iStreamHandle=%d,userID=%d,lChannel=%d,lLinkMode=%d] LNK_DEV_ZeroStartPlay is succ in "
             "CZeroChanRealStreamFromNetSDK::StartTackStream!",
             handle, userId, request.lChannel, request.lLinkMode);
    return handle;
}

bool CZeroChanRealStreamFromNetSDK::StopTackStream(int handle)
{
    const CStreamCall call("CZeroChanRealStreamFromNetSDK::StopTackStream", handle);
    if (!call.Has(Vantor.LNK_DEV_ZeroStopPlay))
    {
        return false;
    }
    if (!Vantor.LNK_DEV_ZeroStopPlay(handle))
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(error.code, "[iStreamHandle=%d,iError=%u] Failed to LNK_DEV_ZeroStopPlay!", handle, error.sdkCode);
        return false;
    }
    LOG_INFO("[iStreamHandle=%d] LNK_DEV_ZeroStopPlay is succ!", handle);
    return true;
}

} // namespace PreviewLogical
