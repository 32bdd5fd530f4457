#include "PlayerCore/PlayerManager.h"

#include "Common/ErrorCodes.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Runtime/Mutex.h"

namespace QuorvidPluginManager
{

int CPlayerManager::SetUserDataCallBack(int handle, StreamDataCallBack function, void* user)
{
    if (RefusesCallBackChange())
    {
        return QV_ERR_NOT_PLAYING;
    }
    return m_streamDataCallBack.Replace({function, user, handle}) ? QV_OK : RefuseChange(__func__);
}

int CPlayerManager::SetPictureCallBack(PictureDataCallBack function, void* user)
{
    if (RefusesCallBackChange())
    {
        return QV_ERR_NOT_PLAYING;
    }
    return m_pictureCallBack.Replace({function, user}) ? QV_OK : RefuseChange(__func__);
}

bool CPlayerManager::RefusesCallBackChange() const
{
    if (!m_bPlay)
    {
        return false;
    }
    LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] SetUserDataCallBack is Fails!, bPlay Status False.",
             Handle());
    return true;
}

void CPlayerManager::SetMsgInfoCallBack(int handle, MsgInfoCallBack function, void* user)
{
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d] QV_SetMsgInfoCallBack is called!", handle);
    // It cannot answer a refusal, so it makes the change all the same: the callback that it replaces is called no more.
    if (!m_msgCallBack.Replace({function, user, handle}, decltype(m_msgCallBack)::EOnRefusal::ChangeWithoutWaiting))
    {
        LOG_WARN(
            m_stLogInfo, QV_ERR_UNSUPPORTED,
            "[ihandle=%d] SetMsgInfoCallBack does not wait: a call of the callback that it replaces waits for this "
            "thread.",
            Handle());
    }
}

int CPlayerManager::RefuseChange(const char* name) const
{
    LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
             "[ihandle=%d] %s is refused: a call of the callback that it replaces waits for this thread.", Handle(),
             name);
    return QV_ERR_UNSUPPORTED;
}

void CPlayerManager::SetHandleMsgInfoCallBack(HandleMsgInfoCallBack function)
{
    LOG_DEBUG(m_stLogInfo, "QV_SetHandleMsgInfoCallBack is called!");
    const CScopedLock lock(m_mtxHandleMsgCallBack);
    m_pHandleMsgCallBack = function;
}

std::pair<PlayModule::CPlayCtrl&, DecoderCallbacks&> CPlayerManager::PresentDecoder()
{
    const int deviceType = device_type;
    return {GetPlayCtrl(play_type, deviceType), m_decoderCallbacks.at(deviceType)};
}

int CPlayerManager::SetDecDataCallBack(DecDataCallBack function, void* user)
{
    const auto [control, callbacks] = PresentDecoder();
    if (!callbacks.decoded.Replace({function, user}))
    {
        return RefuseChange(__func__);
    }
    return LogRegistration(__func__,
                           control.SetDecDataCallBack(function ? DecoderCallbacks::OnDecoded : nullptr, &callbacks));
}

int CPlayerManager::SetDisplayCallBackYUV(DisplayCallBackYUV function, bool enable, void* user)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bTrue:%d] SetDisplayCallBackYUV is Called.", Handle(), enable);
    const auto [control, callbacks] = PresentDecoder();
    if (!callbacks.shown.Replace({function, user}))
    {
        return RefuseChange(__func__);
    }
    return LogRegistration(
        __func__, control.SetDisplayCallBackYUV(function ? DecoderCallbacks::OnShown : nullptr, enable, &callbacks));
}

int CPlayerManager::SetAdditionDataCallBack(int syncType, AdditionDataCallBack function, void* user)
{
    return LogRegistration(__func__, GetPlayCtrl().SetAdditionDataCallBack(syncType, function, user));
}

int CPlayerManager::LogRegistration(const char* name, int result) const
{
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d,play_type=%d] %s failed!", Handle(), play_type, name);
    }
    else
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d,device_type=%d] %s is Success!", Handle(), GetDeviceType(), name);
    }
    return result;
}

int CPlayerManager::SetIVSDataCallBack(const char* libraryPath, bool enable)
{
    const int result = GetPlayCtrl().SetIVSDataCallBack(libraryPath, enable);
    if (result == QV_OK)
    {
        return QV_OK;
    }
    const int code = MakeErrorCode(QV_MODULE_DECODER, result);
    LOG_WARN(m_stLogInfo, code, "[ihandle=%d] SetIVSDataCallBack is Fails!", Handle());
    return code;
}

int CPlayerManager::RegisterAudioDataVolumeCallBack(int handle, AudioDataVolumeCallBack function, void* user,
                                                    uint32_t mode, void* reserved)
{
    const auto [control, callbacks] = PresentDecoder();
    if (!callbacks.level.Replace({function, user}))
    {
        return RefuseChange(__func__);
    }
    const int result = control.RegisterAudioDataVolumeCallBack(handle, function ? DecoderCallbacks::OnLevel : nullptr,
                                                               &callbacks, mode, reserved);
    if (result == QV_OK)
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d, nMode=%u]RegisterAudioDataVolumeCallBack is Success!", handle, mode);
        return QV_OK;
    }
    const int code = MakeErrorCode(QV_MODULE_DECODER, result);
    LOG_WARN(m_stLogInfo, "[iHandle=%d, nMode=%u]RegisterAudioDataVolumeCallBack is Fails!, ErrorCode:0x%08x", handle,
             mode, code);
    return code;
}

} // namespace QuorvidPluginManager
