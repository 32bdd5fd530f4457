#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"

using namespace QuorvidPluginManager;

void QV_SetMsgInfoCallBack(int iHandle, MsgInfoCallBack pFunc, void* pUserData)
{
    LOG_INFO("[iHandle=%d,pFunc=%p,pUserData=%p] QV_SetMsgInfoCallBack is called!", iHandle, Address(pFunc), pUserData);
    // The export answers nothing.
    static_cast<void>(
        WithPlayer(iHandle, [&](CPlayerManager& player) { player.SetMsgInfoCallBack(iHandle, pFunc, pUserData); }));
}

int QV_SetStreamDataCallBack(int iHandle, StreamDataCallBack pFunc, void* pUserData)
{
    LOG_INFO("[iHandle=%d,pFunc=%p,pUserData=%p] QV_SetStreamDataCallBack is called!", iHandle, Address(pFunc),
             pUserData);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetUserDataCallBack(iHandle, pFunc, pUserData); });
}

int QV_SetPictureDataCallBack(int iHandle, PictureDataCallBack pFunc, void* pUserData)
{
    LOG_INFO("[iHandle=%d,pFunc=%p,pUserData=%p] QV_SetPictureDataCallBack is called!", iHandle, Address(pFunc),
             pUserData);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetPictureCallBack(pFunc, pUserData); });
}

int QV_SetDecDataCallBack(int iHandle, DecDataCallBack decDataCallBack, void* pUserData)
{
    LOG_INFO("[iHandle=%d,decDataCallBack=%p,pUserData=%p] QV_SetDecDataCallBack is called!", iHandle,
             Address(decDataCallBack), pUserData);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetDecDataCallBack(decDataCallBack, pUserData); });
}

int QV_SetDisplayCallBackYUV(int iHandle, DisplayCallBackYUV displayCallBack, int bTrue, void* pUserData)
{
    LOG_INFO("[iHandle=%d,displayCallBack=%p,bTrue=%d,pUserData=%p] QV_SetDisplayCallBackYUV is called!", iHandle,
             Address(displayCallBack), bTrue, pUserData);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.SetDisplayCallBackYUV(displayCallBack, bTrue != 0, pUserData);
    });
}

int QV_SetAdditionDataCallBack(int iHandle, int iSyncType, AdditionDataCallBack additionDataCallBack, void* pUserData)
{
    LOG_INFO("[iHandle=%d,additionDataCallBack=%p,iSyncType=%d,pUserData=%p] QV_SetAdditionDataCallBack is called!",
             iHandle, Address(additionDataCallBack), iSyncType, pUserData);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.SetAdditionDataCallBack(iSyncType, additionDataCallBack, pUserData);
    });
}

int QV_RegisterAudioDataVolumeCallBack(int iHandle, AudioDataVolumeCallBack audioCallBack, void* pUser, uint32_t nMode,
                                       void* nReserved)
{
    LOG_INFO(
        "[iHandle=%d, audioCallBack=%p, pUser=%p, nMode=%u, nReserved=%p]QV_RegisterAudioDataVolumeCallBack Called",
        iHandle, Address(audioCallBack), pUser, nMode, nReserved);
    return WithPlayerIf(true, iHandle, [&](CPlayerManager& player) {
        return player.RegisterAudioDataVolumeCallBack(iHandle, audioCallBack, pUser, nMode, nReserved);
    });
}

int QV_SetIVSDataCallBack(int iHandle, const char* pDllPath, uint8_t bSet)
{
    LOG_INFO("[iHandle=%d, pDllPath=%s, bSet=%d]QV_SetIVSDataCallBack is called!", iHandle, Base::TextOrEmpty(pDllPath),
             bSet);
    return WithPlayerIf(pDllPath != nullptr, iHandle,
                        [&](CPlayerManager& player) { return player.SetIVSDataCallBack(pDllPath, bSet != 0); });
}
