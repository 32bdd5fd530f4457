#pragma once

#define PXG_NO_SHARED_NAMES // Those are the Rivlet client's here.

#include "Common/SdkLibrary.h"
#include "quorvid/sdk/dahua.h"
#include "quorvid/sdk/gateway.h"
#include "quorvid/sdk/grexa.h"
#include "quorvid/sdk/kasmorph.h"
#include "quorvid/sdk/kcv.h"
#include "quorvid/sdk/kls.h"
#include "quorvid/sdk/kwomo.h"
#include "quorvid/sdk/mqc.h"
#include "quorvid/sdk/rivlet.h"
#include "quorvid/sdk/vantor.h"

/// The functions of the libraries that are loaded at run time. A caller tests an entry before it calls it:
///
///     if (SdkEntryPoints::Vantor.LNK_DEV_Init) { SdkEntryPoints::Vantor.LNK_DEV_Init(); }
namespace SdkEntryPoints
{

struct KlsEntries : CSdkLibrary
{
    ENTRY_POINT(KLSClient_SetCustomParams);
    ENTRY_POINT(KLSClient_InitLibEx);
    ENTRY_POINT(KLSClient_FiniLib);
    ENTRY_POINT(KLSClient_SetGlobalRtspTimeout);
    ENTRY_POINT(KLSClient_CreateSession);
    ENTRY_POINT(KLSClient_DestroySession);
    ENTRY_POINT(KLSClient_SetMsgCallBack);
    ENTRY_POINT(KLSClient_SetPsDataCallBack);
    ENTRY_POINT(KLSClient_SetSessionParams);
    ENTRY_POINT(KLSClient_SetRtspTimeout);
    ENTRY_POINT(KLSClient_GetLastError);
    ENTRY_POINT(KLSClient_GetLastExtInfo);
    ENTRY_POINT(KLSClient_Start);
    ENTRY_POINT(KLSClient_PlayBackByTime);
    ENTRY_POINT(KLSClient_PlayBackByTimeEx);
    ENTRY_POINT(KLSClient_BackwardEx);
    ENTRY_POINT(KLSClient_BackwardEx2);
    ENTRY_POINT(KLSClient_DownLoad);
    ENTRY_POINT(KLSClient_Stop);
    ENTRY_POINT(KLSClient_ForceIFrame);
    ENTRY_POINT(KLSClient_GetLossRate);
    ENTRY_POINT(KLSClient_SendCustomParameter);
    ENTRY_POINT(KLSClient_Pause);
    ENTRY_POINT(KLSClient_Resume);
    ENTRY_POINT(KLSClient_ChangeRate);
    ENTRY_POINT(KLSClient_OptimizedPlayBack);
    ENTRY_POINT(KLSClient_RandomPlayByAbs);
    ENTRY_POINT(KLSClient_RandomPlayByAbsEx);
    ENTRY_POINT(KLSClient_BackwardRandomPlay);
    ENTRY_POINT(KLSClient_BackwardRandomPlayEx);
    ENTRY_POINT(KLSClient_SetExtractFrameEx);
    ENTRY_POINT(KLSClient_SetTimeStamp);
    ENTRY_POINT(KLSClient_StartVideoThumbnails);
    ENTRY_POINT(KLSClient_StartVideoThumbnailsEx);
    ENTRY_POINT(KLSClient_GetVideoThumbnails);
    ENTRY_POINT(KLSClient_GetVideoThumbnailsEx);
};
inline KlsEntries Kls;

struct VantorEntries : CSdkLibrary
{
    ENTRY_POINT(LNK_DEV_Init);
    ENTRY_POINT(LNK_DEV_Cleanup);
    ENTRY_POINT(LNK_DEV_GetLastError);
    ENTRY_POINT(LNK_DEV_SetPlayDataCallBack_V40);
    ENTRY_POINT(LNK_DEV_PlayBackControl_V40);
    ENTRY_POINT(LNK_DEV_StartRemoteConfig);
    ENTRY_POINT(LNK_DEV_StopRemoteConfig);
    ENTRY_POINT(LNK_DEV_PlayBackByTime_V50);
    ENTRY_POINT(LNK_DEV_StopPlayBack);
    ENTRY_POINT(LNK_DEV_SetPlayDataCallBack);
    ENTRY_POINT(LNK_DEV_RealPlay_V40);
    ENTRY_POINT(LNK_DEV_SetRealDataCallBackEx);
    ENTRY_POINT(LNK_DEV_StopRealPlay);
    ENTRY_POINT(LNK_DEV_ClientGetVideoEffect);
    ENTRY_POINT(LNK_DEV_ClientSetVideoEffect);
    ENTRY_POINT(LNK_DEV_RemoteControl);
    ENTRY_POINT(LNK_DEV_ZeroStartPlay);
    ENTRY_POINT(LNK_DEV_ZeroStopPlay);
    ENTRY_POINT(LNK_DEV_Login_V30);
    ENTRY_POINT(LNK_DEV_Login_V40);
    ENTRY_POINT(LNK_DEV_Logout_V30);
    ENTRY_POINT(LNK_DEV_Logout);
    ENTRY_POINT(LNK_DEV_SetLogToFile);
    ENTRY_POINT(LNK_DEV_StartDownload);
    ENTRY_POINT(LNK_DEV_StopDownload);
    ENTRY_POINT(LNK_DEV_GetDownloadState);
    ENTRY_POINT(LNK_DEV_SetSDKLocalCfg);
    ENTRY_POINT(LNK_DEV_SetSDKInitCfg);
};
inline VantorEntries Vantor;

struct DahuaEntries : CSdkLibrary
{
    ENTRY_POINT(CLIENT_Init);
    ENTRY_POINT(CLIENT_Cleanup);
    ENTRY_POINT(CLIENT_GetLastError);
    ENTRY_POINT(CLIENT_Logout);
    ENTRY_POINT(CLIENT_RealPlayEx);
    ENTRY_POINT(CLIENT_SetRealDataCallBackEx);
    ENTRY_POINT(CLIENT_SetRealDataCallBackEx2);
    ENTRY_POINT(CLIENT_StopRealPlayEx);
    ENTRY_POINT(CLIENT_PlayBackByTimeEx2);
    ENTRY_POINT(CLIENT_PausePlayBack);
    ENTRY_POINT(CLIENT_NormalPlayBack);
    ENTRY_POINT(CLIENT_FastPlayBack);
    ENTRY_POINT(CLIENT_SlowPlayBack);
    ENTRY_POINT(CLIENT_StopPlayBack);
};
inline DahuaEntries Dahua;

struct KasmorphEntries : CSdkLibrary
{
    ENTRY_POINT(KASMO_Create);
    ENTRY_POINT(KASMO_CreateEx);
    ENTRY_POINT(KASMO_Release);
    ENTRY_POINT(KASMO_InputData);
    ENTRY_POINT(KASMO_InputPrivateData);
    ENTRY_POINT(KASMO_Start);
    ENTRY_POINT(KASMO_GetTransPercent);
    ENTRY_POINT(KASMO_Stop);
    ENTRY_POINT(KASMO_RegisterDetailDataCallBack);
};
inline KasmorphEntries Kasmorph;

struct RivletEntries : CSdkLibrary
{
    ENTRY_POINT(Rivlet_InitLib);
    ENTRY_POINT(Rivlet_FiniLib);
    ENTRY_POINT(Rivlet_SetGlobalRtspTimeout);
    ENTRY_POINT(Rivlet_GetErrMsgByErrCode);
    ENTRY_POINT(Rivlet_CreateSession);
    ENTRY_POINT(Rivlet_DestroySession);
    ENTRY_POINT(Rivlet_SetMsgCallBack);
    ENTRY_POINT(Rivlet_SetPsDataCallBack);
    ENTRY_POINT(Rivlet_SetDataCallBack);
    ENTRY_POINT(Rivlet_SetSessionParams);
    ENTRY_POINT(Rivlet_SetRtspTimeout);
    ENTRY_POINT(Rivlet_GetLastErrorDescribe);
    ENTRY_POINT(Rivlet_Start);
    ENTRY_POINT(Rivlet_PlayBackByTime);
    ENTRY_POINT(Rivlet_BackwardEx);
    ENTRY_POINT(Rivlet_DownLoad);
    ENTRY_POINT(Rivlet_Stop);
    ENTRY_POINT(Rivlet_ForceIFrame);
    ENTRY_POINT(Rivlet_Pause);
    ENTRY_POINT(Rivlet_Resume);
    ENTRY_POINT(Rivlet_ChangeRate);
    ENTRY_POINT(Rivlet_RandomPlayByAbs);
    ENTRY_POINT(Rivlet_RandomPlayByAbsEx);
    ENTRY_POINT(Rivlet_BackwardRandomPlay);
    ENTRY_POINT(Rivlet_SetExtractFrame);
    ENTRY_POINT(Rivlet_SetExtractFrameEx);
    ENTRY_POINT(Rivlet_SetTimeStamp);
};
inline RivletEntries Rivlet;

struct KwomoEntries : CSdkLibrary
{
    ENTRY_POINT(LumaSDK_InitLib);
    ENTRY_POINT(LumaSDK_FiniLib);
    ENTRY_POINT(LumaSDK_SetConfigInfo);
    ENTRY_POINT(LumaSDK_SetAuthAddr);
    ENTRY_POINT(LumaSDK_SetPlatformAddr);
    ENTRY_POINT(LumaSDK_SetAccessToken);
    ENTRY_POINT(LumaSDK_GetLastErrorCode);
    ENTRY_POINT(LumaSDK_GetLastErrorDesc);
    ENTRY_POINT(LumaSDK_AllocSessionEx);
    ENTRY_POINT(LumaSDK_Data_Free);
    ENTRY_POINT(LumaSDK_FreeSession);
    ENTRY_POINT(LumaSDK_SetDataCallBack);
    ENTRY_POINT(LumaSDK_SetSessionConfig);
    ENTRY_POINT(LumaSDK_StartPlayWithStreamType);
    ENTRY_POINT(LumaSDK_StartRealPlayExtend);
    ENTRY_POINT(LumaSDK_StopRealPlayEx);
    ENTRY_POINT(LumaSDK_StartSearchExtend);
    ENTRY_POINT(LumaSDK_StartSearchCouldExtend);
    ENTRY_POINT(LumaSDK_StartPlayBackEx);
    ENTRY_POINT(LumaSDK_StartPlayBackExtend);
    ENTRY_POINT(LumaSDK_StartPlayBackNoCheck);
    ENTRY_POINT(LumaSDK_PlayBackPause);
    ENTRY_POINT(LumaSDK_PlayBackResume);
    ENTRY_POINT(LumaSDK_PlayBackSeek);
    ENTRY_POINT(LumaSDK_SetPlayBackScale);
    ENTRY_POINT(LumaSDK_StopPlayBackEx);
};
inline KwomoEntries Kwomo;

struct KcvEntries : CSdkLibrary
{
    ENTRY_POINT(KCV_SDK_Init);
    ENTRY_POINT(KCV_SDK_Deinit);
    ENTRY_POINT(KCV_SDK_Login);
    ENTRY_POINT(KCV_SDK_Logout);
    ENTRY_POINT(KCV_SDK_PlaybackStart_V20);
    ENTRY_POINT(KCV_SDK_PlaybackData_V20);
    ENTRY_POINT(KCV_SDK_PlaybackSeek);
    ENTRY_POINT(KCV_SDK_PlaybackChangeMode);
    ENTRY_POINT(KCV_SDK_PlaybackStop);
    ENTRY_POINT(KCV_SDK_GetRecHead_V20);
    ENTRY_POINT(KCV_SDK_RecDownloadStart_V30);
    ENTRY_POINT(KCV_SDK_GetRecFrameStart_V20);
    ENTRY_POINT(KCV_SDK_GetRecFrameData);
    ENTRY_POINT(KCV_SDK_GetRecFrameStop);
};
inline KcvEntries Kcv;

struct GrexaEntries : CSdkLibrary
{
    ENTRY_POINT(MultiCast_Init);
    ENTRY_POINT(MultiCast_Fini);
    ENTRY_POINT(MultiCast_CreateSession);
    ENTRY_POINT(MultiCast_DestroySession);
    ENTRY_POINT(MultiCast_SetMsgCallBack);
    ENTRY_POINT(MultiCast_SetDataCallBack);
    ENTRY_POINT(MultiCast_Start);
    ENTRY_POINT(MultiCast_Stop);
    ENTRY_POINT(MultiCast_GetLastError);
};
inline GrexaEntries Grexa;

struct PxgEntries : CSdkLibrary
{
    ENTRY_POINT_AS(Rivlet_CreateSession, PxgCreateCall);
    ENTRY_POINT_AS(Rivlet_DestroySession, PxgSessionCall);
    ENTRY_POINT_AS(Rivlet_Pause, PxgSessionCall);
    ENTRY_POINT_AS(Rivlet_Resume, PxgSessionCall);
    ENTRY_POINT_AS(Rivlet_ForceIFrame, PxgSessionCall);
    ENTRY_POINT(Rivlet_SetContextEx);
    ENTRY_POINT(Rivlet_StartStream);
    ENTRY_POINT(Rivlet_StartStream_Downplat);
    ENTRY_POINT(Rivlet_StopStream);
    ENTRY_POINT(Rivlet_StopStreamEx);
    ENTRY_POINT(Rivlet_StopStreamDownplat);
    ENTRY_POINT(Rivlet_SetScale);
    ENTRY_POINT(Rivlet_SeekByAbsTime);
};
inline PxgEntries Pxg;

struct MqcEntries : CSdkLibrary
{
    ENTRY_POINT(MQC_Create);
    ENTRY_POINT(MQC_SetMsgCallBack);
    ENTRY_POINT(MQC_Open);
    ENTRY_POINT(MQC_Close);
    ENTRY_POINT(MQC_Destroy);
};
inline MqcEntries Mqc;

} // namespace SdkEntryPoints
