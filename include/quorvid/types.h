/**
 * @file
 * The types of the interface: modes, callbacks and, through requests.h, the request records.
 */
#ifndef QUORVID_TYPES_H
#define QUORVID_TYPES_H

#include "quorvid/codes.h"
#include "quorvid/requests.h"

#include <stdint.h>

/** Marks a function that the library exports. */
#define QV_API __attribute__((visibility("default")))

/** What a player is made for. It never changes. */
typedef enum QVPlayType
{
    QV_PLAY_LIVE = 0,
    QV_PLAY_BACK = 1
} QVPlayType;

/** Where a stream comes from: the eStreamMode of a request. */
typedef enum QVStreamMode
{
    QV_MODE_DEVICE = 0,    /**< The device SDK, by login and channel. */
    QV_MODE_KLS = 1,       /**< A KLS URL. */
    QV_MODE_NO_DECODE = 2, /**< A KLS recording that goes to the stream-data callback and is not shown. */
    QV_MODE_KWOMO = 4,
    QV_MODE_CLOUD = 5,
    QV_MODE_MULTICAST = 7,
    QV_MODE_RIVLET = 8,
    QV_MODE_HTTP = 9,
    QV_MODE_MQC = 10,
    QV_MODE_DEVICE_URL = 11,         /**< A download through the device SDK. */
    QV_MODE_DAHUA = 12,              /**< pUrl is the Dahua login handle, in decimal. */
    QV_MODE_ZERO_CHANNEL = 13,       /**< The device's zero channel; live only. */
    QV_MODE_KLS_MARKED = 14,         /**< A KLS recording that, taken again backward, waits for its new-stream mark. */
    QV_MODE_KLS_SESSION = 15,        /**< A KLS recording that seeks and turns within its session. */
    QV_MODE_KLS_SESSION_MARKED = 16, /**< Both of these. */
    QV_MODE_KLS_UNCHANGED = 18       /**< A KLS URL to which no query flags are added; live only. */
} QVStreamMode;

/** Whose format a stream has. */
typedef enum QVDeviceType
{
    QVDeviceType_Zvx = 0,
    QVDeviceType_Dahua = 1
} QVDeviceType;

/** Which frames of a recording play, and which way: the iMode of a mode change. */
typedef enum QVPlayMode
{
    QV_PLAY_MODE_FORWARD = 1,
    QV_PLAY_MODE_FORWARD_KEY_FRAMES = 2,
    QV_PLAY_MODE_BACKWARD = 3,
    QV_PLAY_MODE_BACKWARD_KEY_FRAMES = 10,
    QV_PLAY_MODE_BACKWARD_IN_PLACE = 11 /**< The source turns round, and no new stream begins. */
} QVPlayMode;

/** Where pictures are fetched from: the iTransMode of StartPictureParam. */
typedef enum PictureTransMode
{
    QV_PICTURE_CLOUD = 0,
    QV_PICTURE_KLS = 1,
    QV_PICTURE_RIVLET = 2,
    QV_PICTURE_DEVICE = 3
} PictureTransMode;

/* The kinds of block that a stream is made of. Only the first three carry bytes. */
#define QV_STREAM_HEAD 1
#define QV_STREAM_DATA 2
#define QV_STREAM_OTHER_DATA 3 /**< A further data block of a live stream. */
#define QV_STREAM_DRAG_DATA 14 /**< The key frame of a position that a device's recording is dragged to. */
#define QV_STREAM_DISTRIBUTION_BUFF_TIME 19
#define QV_STREAM_SMART_DISTRIBUTION_FLAG 20
#define QV_STREAM_PLAYBACK_FINISH 100
#define QV_STREAM_PLAYBACK_NEW_STREAM_MARK 101    /**< What follows belongs to a new position or mode. */
#define QV_STREAM_PICTURE_FAILED 102              /**< A picture could not be fetched. */
#define QV_STREAM_PLAYBACK_EXCEPTION_END_MARK 103 /**< The recording broke off. */
#define QV_NULL_DATA 256                          /**< Makes the decoder show all that it holds. */

/** The size of a stream head in Quorvid's own format. */
#define QV_STREAM_HEAD_SIZE 40

/*
 * Callbacks come on threads of the library, and what their pointers lead to is valid during the call only.
 */

/** A QV_STATUS_ value with its QV_STATUS_TYPE_, a result code or 0, and a text of iLen bytes. */
typedef void (*MsgInfoCallBack)(int iHandle, int iStatus, int iType, int iErrorCode, const char* pText, int iLen,
                                void* pUser);

/** Every block of the stream as it was received, marks included. iDataType is a QV_STREAM_ value. */
typedef void (*StreamDataCallBack)(int iHandle, void* pUser, int iDataType, unsigned char* pData, unsigned int uSize);

/** A fetched picture. The first argument is always 0: pUser tells the players apart. */
typedef int (*PictureDataCallBack)(int iZero, void* pUser, int iDataType, unsigned char* pData, unsigned int uSize);

/** The QV_STREAM_HEAD and QV_STREAM_DATA of a clip that goes to the host and not to a file. */
typedef void (*ClipDataCallBack)(int iHandle, void* pUser, int iDataType, const void* pData, unsigned int uSize);

/** A link-quality result in JSON: of the whole link (iKind 1), or of one node (iKind 0). */
typedef void (*QVLQMDataFunc)(int iHandle, int iKind, const char* pJson, int iLen, void* pUser);

#endif
