/**
 * The Kwomo consumer-cloud SDK, KWOMA_SDK/libLumanet.so.
 *
 * Calls answer 0, or -1 with the cause in LumaSDK_GetLastErrorCode, and may come from any thread. A session plays one
 * stream, once. The serial "local", or "local-" and anything, is the media folder, and the channel is the camera.
 * Times are ISO 8601 texts. Callbacks come on threads of the SDK, and no call waits for one unless it says so.
 */
#pragma once

#include "quorvid/sdk/api.h"

#define LUMA_ERR_FAILED 1
#define LUMA_ERR_TIMEOUT 2604 /**< The stream has fallen silent or broken off. */
#define LUMA_ERR_NO_CAMERA 302003
#define LUMA_ERR_PARAMS 310001
#define LUMA_ERR_ACCESS_TOKEN 310002
#define LUMA_ERR_NOT_INITIALISED 310004
#define LUMA_ERR_BAD_SESSION 320001
#define LUMA_ERR_NOT_PLAYING 320007
#define LUMA_ERR_NO_RECORDING 320018
#define LUMA_ERR_SEARCH_TIMEOUT 502021

#define LUMA_DATA_HEAD 1
#define LUMA_DATA_STREAM 2
#define LUMA_DATA_END 3         /**< A recording has ended. */
#define LUMA_DATA_NEW_STREAM 11 /**< What follows comes from the time sought. */

#define LUMA_MSG_PLAY_EXCEPTION 0
#define LUMA_MSG_PLAY_RECONNECT 1
#define LUMA_MSG_PLAY_RECONNECT_EXCEPTION 2
#define LUMA_MSG_PLAY_START 3
#define LUMA_MSG_PLAY_STOP 4
#define LUMA_MSG_SEARCH_FOUND 20
#define LUMA_MSG_SEARCH_FAILED 22

#define LUMA_CONFIG_OPEN_STREAMTRANS 2 /**< A session's option: 1 asks for a program stream. */

#define LUMA_STREAM_MAIN 1
#define LUMA_STREAM_SUB 2

/** A recording that the caller has found by other means. Its two times may fill their arrays. */
typedef struct KwomoCloudRecord
{
    char szStartTime[32];
    char szStopTime[32];
    int32_t iRecType;
    char szServerIp[64];
    int32_t iServerPort;
    int32_t iFileType;
    int32_t iVideoType;
    int32_t istorageVersion;
    char szKeyChecksum[128];
    int32_t iRecordType;
    int32_t ifinterval;
    int32_t iBusType;
    int32_t iSpaceId;
} KwomoCloudRecord;
QV_SDK_CHECK_SIZE(KwomoCloudRecord, 292);

typedef void (*LumaSDK_MsgCallBack)(const char* session, uint32_t type, uint32_t code, const char* text, void* user);
typedef void (*LumaSDK_DataCallBack)(uint32_t type, uint8_t* data, uint32_t length, void* user);

QV_SDK_API int32_t LumaSDK_InitLib(const char* authAddress, const char* platformAddress, const char* appId,
                                   int32_t reserved);

/** Ends the sessions that are still open, and waits for their callbacks. */
QV_SDK_API int32_t LumaSDK_FiniLib(void);

/* Settings for a service on the network, of which the media folder needs none. */
QV_SDK_API int32_t LumaSDK_SetConfigInfo(int32_t option, int32_t value);
QV_SDK_API int32_t LumaSDK_SetAuthAddr(const char* address);
QV_SDK_API int32_t LumaSDK_SetPlatformAddr(const char* address);

/** Where the media folder lists accounts, searches and starts need the token "user:password". */
QV_SDK_API int32_t LumaSDK_SetAccessToken(const char* token);

/** The calling thread's last failure, as a LUMA_ERR_ value and in words. */
QV_SDK_API int32_t LumaSDK_GetLastErrorCode(void);
QV_SDK_API const char* LumaSDK_GetLastErrorDesc(void);

/** Makes a session. Its name is a text that the caller releases with LumaSDK_Data_Free. */
QV_SDK_API int32_t LumaSDK_AllocSessionEx(LumaSDK_MsgCallBack callback, void* user, char** session, int32_t* length);
QV_SDK_API int32_t LumaSDK_Data_Free(void* data);

/** Stops a session and forgets it. It waits for running callbacks, and no message follows. */
QV_SDK_API int32_t LumaSDK_FreeSession(const char* session);

/** Data waits until a callback is set. Clearing it (null) waits for a running one. */
QV_SDK_API int32_t LumaSDK_SetDataCallBack(const char* session, LumaSDK_DataCallBack callback, void* user);
QV_SDK_API int32_t LumaSDK_SetSessionConfig(const char* session, int32_t option, int32_t value);

/* Live. `window` is not used. The second form is for a camera behind another device, whose serial is `parentSerial`. */
QV_SDK_API int32_t LumaSDK_StartPlayWithStreamType(const char* session, uint64_t window, const char* serial,
                                                   int32_t channel, const char* safeKey, int32_t streamType);
QV_SDK_API int32_t LumaSDK_StartRealPlayExtend(const char* session, uint64_t window, const char* serial,
                                               const char* parentSerial, int32_t channel, const char* safeKey);

/** Waits for a running data callback. */
QV_SDK_API int32_t LumaSDK_StopRealPlayEx(const char* session);

/* Searches, on the device and in the cloud. LUMA_MSG_SEARCH_FOUND or LUMA_MSG_SEARCH_FAILED follows. */
QV_SDK_API int32_t LumaSDK_StartSearchExtend(const char* session, const char* serial, int32_t channel,
                                             const char* begin, const char* end, int32_t searchType);
QV_SDK_API int32_t LumaSDK_StartSearchCouldExtend(const char* session, const char* serial, int32_t channel,
                                                  const char* begin, const char* end);

/* Recordings, forward only: the head, the data, then LUMA_DATA_END. */
QV_SDK_API int32_t LumaSDK_StartPlayBackEx(const char* session, uint64_t window, const char* serial, int32_t channel,
                                           const char* safeKey, const char* begin, const char* end);
QV_SDK_API int32_t LumaSDK_StartPlayBackExtend(const char* session, uint64_t window, const char* serial,
                                               const char* parentSerial, int32_t channel, const char* safeKey,
                                               const char* begin, const char* end);
QV_SDK_API int32_t LumaSDK_StartPlayBackNoCheck(const char* session, uint64_t window, const char* serial,
                                                const char* parentSerial, int32_t channel, const char* safeKey,
                                                const KwomoCloudRecord* record);

QV_SDK_API int32_t LumaSDK_PlayBackPause(const char* session);
QV_SDK_API int32_t LumaSDK_PlayBackResume(const char* session);

/** Ends a pause, and works after the end too. LUMA_DATA_NEW_STREAM follows. An empty `end` keeps the range's. */
QV_SDK_API int32_t LumaSDK_PlayBackSeek(const char* session, const char* begin, const char* end);

/**
 * The speed: 1 is normal, the even scales to 10 are faster, the odd ones slower. It neither seeks nor resumes.
 * The folder sends as fast as the stream is taken, at any speed.
 */
QV_SDK_API int32_t LumaSDK_SetPlayBackScale(const char* session, int32_t scale, const char* time, int32_t mode);

/** Waits for a running data callback. */
QV_SDK_API int32_t LumaSDK_StopPlayBackEx(const char* session);
