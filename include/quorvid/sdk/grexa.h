/**
 * The Grexa multicast client, Grexa_SDK/libGrexa_Client.so.
 *
 * Calls answer 0 or a MULTICAST_ERR_ value, and may come from any thread. Callbacks come on threads of the client.
 */
#pragma once

#include "quorvid/sdk/api.h"

#define MULTICAST_ERR_FAILED 1001
#define MULTICAST_ERR_NOT_INITIALISED 1002
#define MULTICAST_ERR_PARAMS 1003
#define MULTICAST_ERR_BAD_HANDLE 1004
#define MULTICAST_ERR_NO_CAMERA 1005

#define MULTICAST_DATA_HEAD 1
#define MULTICAST_DATA_STREAM 2
#define MULTICAST_DATA_OTHER 3

#define MULTICAST_MSG_HEAD 1   /**< The data is a stream head of 40 bytes. */
#define MULTICAST_MSG_BROKEN 2 /**< The stream broke off. There is no data. */

/* What a callback answers is not read. */
typedef int32_t (*MultiCast_DataCallBack)(int32_t handle, void* user, uint32_t type, uint8_t* data, uint32_t length);
typedef int32_t (*MultiCast_MsgCallBack)(int32_t handle, void* user, int32_t type, void* data);

QV_SDK_API int32_t MultiCast_Init(void);

/** Ends every session. */
QV_SDK_API int32_t MultiCast_Fini(void);

/** Answers a handle of 0 or more, or -1. */
QV_SDK_API int32_t MultiCast_CreateSession(void);
QV_SDK_API int32_t MultiCast_DestroySession(int32_t handle);

/* Clearing a callback (null) waits for a running one. */
QV_SDK_API int32_t MultiCast_SetMsgCallBack(int32_t handle, MultiCast_MsgCallBack callback, void* user);
QV_SDK_API int32_t MultiCast_SetDataCallBack(int32_t handle, MultiCast_DataCallBack callback, void* user);

/**
 * Begins to receive. For types 0 and 1, `stream` is {"sUrl": URL}: "rtsp://local/N" for camera N of the media folder,
 * or a network URL such as "udp://239.1.2.3:5000". The head and a key frame come first, once a data callback is set.
 */
QV_SDK_API int32_t MultiCast_Start(int32_t handle, int32_t type, const char* stream);

/** Returns when no callback runs, unless it is called from that callback. */
QV_SDK_API int32_t MultiCast_Stop(int32_t handle);

/** The calling thread's last failure. */
QV_SDK_API int32_t MultiCast_GetLastError(int32_t handle);
