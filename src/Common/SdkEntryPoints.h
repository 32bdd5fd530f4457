#pragma once

#define PXG_NO_SHARED_NAMES // Those are the Rivlet client's here.

#include "Common/SdkLibrary.h"
#include "quorvid/sdk/dahua.h"
#include "quorvid/sdk/gateway.h"
#include "quorvid/sdk/grexa.h"
#include "quorvid/sdk/kcv.h"
#include "quorvid/sdk/kls.h"
#include "quorvid/sdk/kwomo.h"
#include "quorvid/sdk/mqc.h"
#include "quorvid/sdk/rivlet.h"

/// The functions of the libraries that are loaded at run time. A caller tests an entry before it calls it:
///
///     if (SdkEntryPoints::Vantor.LNK_DEV_Init) { SdkEntryPoints::Vantor.LNK_DEV_Init(); }
namespace SdkEntryPoints
{

struct KlsEntries : CSdkLibrary
{
    SDK_ENTRY(KLSClient_SetCustomParams);
    SDK_ENTRY(KLSClient_InitLibEx);
    SDK_ENTRY(KLSClient_FiniLib);
    SDK_ENTRY(KLSClient_SetGlobalRtspTimeout);
    SDK_ENTRY(KLSClient_CreateSession);
    SDK_ENTRY(KLSClient_DestroySession);
    SDK_ENTRY(KLSClient_SetMsgCallBack);
    SDK_ENTRY(KLSClient_SetPsDataCallBack);
    SDK_ENTRY(KLSClient_SetSessionParams);
    SDK_ENTRY(KLSClient_SetRtspTimeout);
    SDK_ENTRY(KLSClient_GetLastError);
    SDK_ENTRY(KLSClient_GetLastExtInfo);
    SDK_ENTRY(KLSClient_Start);
    SDK_ENTRY(KLSClient_PlayBackByTime);
    SDK_ENTRY(KLSClient_PlayBackByTimeEx);
    SDK_ENTRY(KLSClient_BackwardEx);
    SDK_ENTRY(KLSClient_BackwardEx2);
    SDK_ENTRY(KLSClient_DownLoad);
    SDK_ENTRY(KLSClient_Stop);
    SDK_ENTRY(KLSClient_ForceIFrame);
    SDK_ENTRY(KLSClient_GetLossRate);
    SDK_ENTRY(KLSClient_SendCustomParameter);
    SDK_ENTRY(KLSClient_Pause);
    SDK_ENTRY(KLSClient_Resume);
    SDK_ENTRY(KLSClient_ChangeRate);
    SDK_ENTRY(KLSClient_OptimizedPlayBack);
    SDK_ENTRY(KLSClient_RandomPlayByAbs);
    SDK_ENTRY(KLSClient_RandomPlayByAbsEx);
    SDK_ENTRY(KLSClient_BackwardRandomPlay);
    SDK_ENTRY(KLSClient_BackwardRandomPlayEx);
    SDK_ENTRY(KLSClient_SetExtractFrameEx);
    SDK_ENTRY(KLSClient_SetTimeStamp);
    SDK_ENTRY(KLSClient_StartVideoThumbnails);
    SDK_ENTRY(KLSClient_StartVideoThumbnailsEx);
    SDK_ENTRY(KLSClient_GetVideoThumbnails);
    SDK_ENTRY(KLSClient_GetVideoThumbnailsEx);
};
inline KlsEntries Kls;

struct VantorEntries : CSdkLibrary
{};
inline VantorEntries Vantor;

struct DahuaEntries : CSdkLibrary
{
    SDK_ENTRY(CLIENT_Init);
    SDK_ENTRY(CLIENT_Cleanup);
    SDK_ENTRY(CLIENT_GetLastError);
    SDK_ENTRY(CLIENT_Logout);
    SDK_ENTRY(CLIENT_RealPlayEx);
    SDK_ENTRY(CLIENT_SetRealDataCallBackEx);
    SDK_ENTRY(CLIENT_SetRealDataCallBackEx2);
    SDK_ENTRY(CLIENT_StopRealPlayEx);
    SDK_ENTRY(CLIENT_PlayBackByTimeEx2);
    SDK_ENTRY(CLIENT_PausePlayBack);
    SDK_ENTRY(CLIENT_NormalPlayBack);
    SDK_ENTRY(CLIENT_FastPlayBack);
    SDK_ENTRY(CLIENT_SlowPlayBack);
    SDK_ENTRY(CLIENT_StopPlayBack);
};
inline DahuaEntries Dahua;

struct KasmorphEntries : CSdkLibrary
{};
inline KasmorphEntries Kasmorph;

struct RivletEntries : CSdkLibrary
{
    SDK_ENTRY(Rivlet_InitLib);
    SDK_ENTRY(Rivlet_FiniLib);
    SDK_ENTRY(Rivlet_SetGlobalRtspTimeout);
    SDK_ENTRY(Rivlet_GetErrMsgByErrCode);
    SDK_ENTRY(Rivlet_CreateSession);
    SDK_ENTRY(Rivlet_DestroySession);
    SDK_ENTRY(Rivlet_SetMsgCallBack);
    SDK_ENTRY(Rivlet_SetPsDataCallBack);
    SDK_ENTRY(Rivlet_SetDataCallBack);
    SDK_ENTRY(Rivlet_SetSessionParams);
    SDK_ENTRY(Rivlet_SetRtspTimeout);
    SDK_ENTRY(Rivlet_GetLastErrorDescribe);
    SDK_ENTRY(Rivlet_Start);
    SDK_ENTRY(Rivlet_PlayBackByTime);
    SDK_ENTRY(Rivlet_BackwardEx);
    SDK_ENTRY(Rivlet_DownLoad);
    SDK_ENTRY(Rivlet_Stop);
    SDK_ENTRY(Rivlet_ForceIFrame);
    SDK_ENTRY(Rivlet_Pause);
    SDK_ENTRY(Rivlet_Resume);
    SDK_ENTRY(Rivlet_ChangeRate);
    SDK_ENTRY(Rivlet_RandomPlayByAbs);
    SDK_ENTRY(Rivlet_RandomPlayByAbsEx);
    SDK_ENTRY(Rivlet_BackwardRandomPlay);
    SDK_ENTRY(Rivlet_SetExtractFrame);
    SDK_ENTRY(Rivlet_SetExtractFrameEx);
    SDK_ENTRY(Rivlet_SetTimeStamp);
};
inline RivletEntries Rivlet;

struct KwomoEntries : CSdkLibrary
{
    SDK_ENTRY(LumaSDK_InitLib);
    SDK_ENTRY(LumaSDK_FiniLib);
    SDK_ENTRY(LumaSDK_SetConfigInfo);
    SDK_ENTRY(LumaSDK_SetAuthAddr);
    SDK_ENTRY(LumaSDK_SetPlatformAddr);
    SDK_ENTRY(LumaSDK_SetAccessToken);
    SDK_ENTRY(LumaSDK_GetLastErrorCode);
    SDK_ENTRY(LumaSDK_GetLastErrorDesc);
    SDK_ENTRY(LumaSDK_AllocSessionEx);
    SDK_ENTRY(LumaSDK_Data_Free);
    SDK_ENTRY(LumaSDK_FreeSession);
    SDK_ENTRY(LumaSDK_SetDataCallBack);
    SDK_ENTRY(LumaSDK_SetSessionConfig);
    SDK_ENTRY(LumaSDK_StartPlayWithStreamType);
    SDK_ENTRY(LumaSDK_StartRealPlayExtend);
    SDK_ENTRY(LumaSDK_StopRealPlayEx);
    SDK_ENTRY(LumaSDK_StartSearchExtend);
    SDK_ENTRY(LumaSDK_StartSearchCouldExtend);
    SDK_ENTRY(LumaSDK_StartPlayBackEx);
    SDK_ENTRY(LumaSDK_StartPlayBackExtend);
    SDK_ENTRY(LumaSDK_StartPlayBackNoCheck);
    SDK_ENTRY(LumaSDK_PlayBackPause);
    SDK_ENTRY(LumaSDK_PlayBackResume);
    SDK_ENTRY(LumaSDK_PlayBackSeek);
    SDK_ENTRY(LumaSDK_SetPlayBackScale);
    SDK_ENTRY(LumaSDK_StopPlayBackEx);
};
inline KwomoEntries Kwomo;

struct KcvEntries : CSdkLibrary
{
    SDK_ENTRY(KCV_SDK_Init);
    SDK_ENTRY(KCV_SDK_Deinit);
    SDK_ENTRY(KCV_SDK_Login);
    SDK_ENTRY(KCV_SDK_Logout);
    SDK_ENTRY(KCV_SDK_PlaybackStart_V20);
    SDK_ENTRY(KCV_SDK_PlaybackData_V20);
    SDK_ENTRY(KCV_SDK_PlaybackSeek);
    SDK_ENTRY(KCV_SDK_PlaybackChangeMode);
    SDK_ENTRY(KCV_SDK_PlaybackStop);
    SDK_ENTRY(KCV_SDK_GetRecHead_V20);
    SDK_ENTRY(KCV_SDK_RecDownloadStart_V30);
    SDK_ENTRY(KCV_SDK_GetRecFrameStart_V20);
    SDK_ENTRY(KCV_SDK_GetRecFrameData);
    SDK_ENTRY(KCV_SDK_GetRecFrameStop);
};
inline KcvEntries Kcv;

struct GrexaEntries : CSdkLibrary
{
    SDK_ENTRY(MultiCast_Init);
    SDK_ENTRY(MultiCast_Fini);
    SDK_ENTRY(MultiCast_CreateSession);
    SDK_ENTRY(MultiCast_DestroySession);
    SDK_ENTRY(MultiCast_SetMsgCallBack);
    SDK_ENTRY(MultiCast_SetDataCallBack);
    SDK_ENTRY(MultiCast_Start);
    SDK_ENTRY(MultiCast_Stop);
    SDK_ENTRY(MultiCast_GetLastError);
};
inline GrexaEntries Grexa;

struct PxgEntries : CSdkLibrary
{
    SDK_ENTRY_AS(Rivlet_CreateSession, PxgCreateCall);
    SDK_ENTRY_AS(Rivlet_DestroySession, PxgSessionCall);
    SDK_ENTRY_AS(Rivlet_Pause, PxgSessionCall);
    SDK_ENTRY_AS(Rivlet_Resume, PxgSessionCall);
    SDK_ENTRY_AS(Rivlet_ForceIFrame, PxgSessionCall);
    SDK_ENTRY(Rivlet_SetContextEx);
    SDK_ENTRY(Rivlet_StartStream);
    SDK_ENTRY(Rivlet_StartStream_Downplat);
    SDK_ENTRY(Rivlet_StopStream);
    SDK_ENTRY(Rivlet_StopStreamEx);
    SDK_ENTRY(Rivlet_StopStreamDownplat);
    SDK_ENTRY(Rivlet_SetScale);
    SDK_ENTRY(Rivlet_SeekByAbsTime);
};
inline PxgEntries Pxg;

struct MqcEntries : CSdkLibrary
{
    SDK_ENTRY(MQC_Create);
    SDK_ENTRY(MQC_SetMsgCallBack);
    SDK_ENTRY(MQC_Open);
    SDK_ENTRY(MQC_Close);
    SDK_ENTRY(MQC_Destroy);
};
inline MqcEntries Mqc;

} // namespace SdkEntryPoints
