/**
 * The MQC protocol client, MQCClient_SDK/libMQClient.so.
 *
 * "rtmp://local/N" is camera N of the media folder, live. With "?begin=20240101T000010Z", and optionally "&end=...", it
 * is that camera's recording, sent in real time. Any other host is a live stream on the network.
 * Calls answer MQC_OK or an MQC_ERR_ value, and may come from any thread. Callbacks come on threads of the client.
 */
#pragma once

#include "quorvid/sdk/api.h"

#define MQC_OK 0
#define MQC_ERR_FAILED (-1)
#define MQC_ERR_PARAMS (-2)
#define MQC_ERR_BAD_HANDLE (-3)
#define MQC_ERR_NO_CAMERA (-4)
#define MQC_ERR_NO_RECORDING (-5)

#define MQC_DATA_VIDEO 1
#define MQC_DATA_AUDIO 2
#define MQC_DATA_DESCRIPTION 5 /**< An MQCMediaDescription. */
#define MQC_DATA_STREAM 6      /**< Video and audio together, as are types 7 and 8. */
#define MQC_DATA_STREAM_2 7
#define MQC_DATA_STREAM_3 8
#define MQC_DATA_FORMAT 9 /**< An MQCFormat. */
#define MQC_DATA_HEAD 11  /**< A whole stream head of 40 bytes. */

#define MQC_MSG_REFUSED 1 /**< The server has ended the session. */
#define MQC_MSG_CLOSED 2  /**< The connection is gone. */
#define MQC_MSG_BROKEN 6  /**< The stream broke off. The value is an int32_t, the cause. MQC_MSG_CLOSED follows. */

/** The formats are those of a stream head. */
typedef struct MQCMediaDescription
{
    uint32_t tag;
    int32_t audioFormat;
    int32_t videoFormat;
    uint8_t reserved[52];
} MQCMediaDescription;

typedef struct MQCFormat
{
    uint16_t systemFormat;
    uint16_t videoFormat;
    uint16_t audioFormat;
} MQCFormat;

typedef void (*MQC_DataCallBack)(int32_t handle, int32_t type, uint8_t* data, uint32_t length, void* user);
typedef void (*MQC_MsgCallBack)(int32_t handle, int32_t type, void* value, uint32_t length, void* user);

/** Answers a handle of 0 or more, or an error. `protocol` is 0 or 1. */
QV_SDK_API int32_t MQC_Create(const char* url, int32_t protocol);

/** Clearing the callback (null) waits for a running one. */
QV_SDK_API int32_t MQC_SetMsgCallBack(int32_t handle, MQC_MsgCallBack callback, void* user);

/** Connects. MQC_DATA_HEAD and then the data follow, perhaps before this call has returned. */
QV_SDK_API int32_t MQC_Open(int32_t handle, MQC_DataCallBack callback, void* user);

/** Ends the stream. It returns when no callback runs, unless it is called from that callback. */
QV_SDK_API int32_t MQC_Close(int32_t handle);
QV_SDK_API int32_t MQC_Destroy(int32_t handle);
