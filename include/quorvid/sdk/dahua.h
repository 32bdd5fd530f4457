/**
 * The Dahua device SDK, DaHua_SDK/libdhnetsdk.so.
 *
 * The host loads this library itself and logs in, and gives the plug-in the login handle as a decimal text.
 * Calls answer 0 on failure, with the cause in CLIENT_GetLastError, and may come from any thread. Streams have no head.
 * Callbacks come on threads of the SDK, and no call waits for one unless it says so.
 */
#pragma once

#include "quorvid/sdk/api.h"

/* CLIENT_GetLastError gives these with CLIENT_ERROR_FLAG set. */
#define CLIENT_ERROR_FLAG 0x80000000U
#define CLIENT_ERR_FAILED 1
#define CLIENT_ERR_NOT_INITIALISED 2
#define CLIENT_ERR_BAD_HANDLE 3
#define CLIENT_ERR_PARAMS 4
#define CLIENT_ERR_LOGIN_REFUSED 5
#define CLIENT_ERR_NO_CAMERA 6
#define CLIENT_ERR_NO_RECORDING 7

#define CLIENT_PLAY_MAIN_STREAM 2
#define CLIENT_PLAY_SUB_STREAM 3

#define CLIENT_DATA_RAW 0                    /**< The stream as the device sends it: the only type delivered. */
#define CLIENT_POSITION_COMPLETE 0xFFFFFFFFU /**< The position after the last block. */

/** A time in the cameras' zone. */
typedef struct DahuaTime
{
    uint32_t year;
    uint32_t month;
    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
} DahuaTime;

typedef void (*CLIENT_RealDataCallBack)(int64_t handle, uint32_t type, uint8_t* data, uint32_t length, int64_t reserved,
                                        void* user);
typedef int32_t (*CLIENT_PlayDataCallBack)(int64_t handle, uint32_t type, uint8_t* data, uint32_t length, void* user);
typedef void (*CLIENT_PositionCallBack)(int64_t handle, uint32_t total, uint32_t position, void* user);

typedef struct DahuaPlayBackIn
{
    DahuaTime begin;
    DahuaTime end;
    uint64_t window; /**< Not used. */
    CLIENT_PositionCallBack onPosition;
    void* positionUser;
    CLIENT_PlayDataCallBack onData;
    void* dataUser;
    int32_t backward; /**< 1: whole GOPs, newest first, from the later of the two times. */
    uint8_t reserved[1028];
} DahuaPlayBackIn;
QV_SDK_CHECK_SIZE(DahuaPlayBackIn, 1120);

typedef struct DahuaPlayBackOut
{
    uint8_t reserved[1024];
} DahuaPlayBackOut;

/** Both arguments are 0. A second call keeps the logins. */
QV_SDK_API int32_t CLIENT_Init(void* reserved, uint64_t reserved2);

/** Ends every stream and login. */
QV_SDK_API void CLIENT_Cleanup(void);

/** The calling thread's last failure. */
QV_SDK_API uint32_t CLIENT_GetLastError(void);

/** The address "local" is the media folder, whose cameras are the channels. */
QV_SDK_API int64_t CLIENT_LoginWithHighLevelSecurity(const char* address, const char* user, const char* password);
QV_SDK_API int32_t CLIENT_Logout(int64_t login);

/** Opens a live stream, which begins with a key frame once its callback is set. `window` is not used. */
QV_SDK_API int64_t CLIENT_RealPlayEx(int64_t login, int32_t channel, uint64_t window, int32_t playType);

/* Set the callback, or clear it (null), which waits for a running one. `typeMask` has a bit for each type wanted. */
QV_SDK_API int32_t CLIENT_SetRealDataCallBackEx(int64_t handle, CLIENT_RealDataCallBack callback, void* user,
                                                uint32_t typeMask);
QV_SDK_API int32_t CLIENT_SetRealDataCallBackEx2(int64_t handle, CLIENT_RealDataCallBack callback, void* user,
                                                 uint32_t typeMask);

/** Waits for a running callback. */
QV_SDK_API int32_t CLIENT_StopRealPlayEx(int64_t handle);

/** Opens a recording. Its callbacks may run before this call has returned. */
QV_SDK_API int64_t CLIENT_PlayBackByTimeEx2(int64_t login, int32_t channel, const DahuaPlayBackIn* in,
                                            DahuaPlayBackOut* out);
QV_SDK_API int32_t CLIENT_PausePlayBack(int64_t handle, int32_t pause);

/* The speed: normal, one step faster, one step slower. None of them ends a pause. The folder sends as fast as
 * the stream is taken, at any speed. */
QV_SDK_API int32_t CLIENT_NormalPlayBack(int64_t handle);
QV_SDK_API int32_t CLIENT_FastPlayBack(int64_t handle);
QV_SDK_API int32_t CLIENT_SlowPlayBack(int64_t handle);

/** Waits for a running callback. */
QV_SDK_API int32_t CLIENT_StopPlayBack(int64_t handle);
