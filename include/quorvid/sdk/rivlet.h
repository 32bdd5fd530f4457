/**
 * @file
 * The Rivlet stream client, Rivlet_SDK/libRivlet.so: live and recorded video by URL.
 *
 * "rtsp://local/N" is camera N of the media folder, under any scheme and with any path before the number. A live URL
 * with another host is a network camera. "seekTime=" in the query, taken literally, is where a recording begins.
 * All times are in the cameras' zone.
 *
 * Any thread may make any call. Unless it says otherwise, a call answers 0 or a RIVLET_ERR_ code. Callbacks come on a
 * thread of the client, never inside a call, and may block. Clearing a callback, a stop and a destroy wait for a
 * running one, unless they are made from it; no other call does.
 */
#ifndef QUORVID_SDK_RIVLET_H
#define QUORVID_SDK_RIVLET_H

#include "quorvid/sdk/api.h"
#include "quorvid/types.h"

#include <stdint.h>

/* Error codes */
#define RIVLET_ERR_PARAMETER 1    /**< A bad argument. */
#define RIVLET_ERR_SESSION 2      /**< No session has this handle. */
#define RIVLET_ERR_ORDER 3        /**< The session has no stream for this call, or has one already. */
#define RIVLET_ERR_UNSUPPORTED 4  /**< Not with this camera or stream. */
#define RIVLET_ERR_LOGIN 5        /**< A wrong user or password. */
#define RIVLET_ERR_NO_CAMERA 6    /**< The URL names no camera. */
#define RIVLET_ERR_NO_VIDEO 7     /**< The camera has no H.264 or H.265 video. */
#define RIVLET_ERR_NO_RECORDING 8 /**< Nothing was recorded at that time. */
#define RIVLET_ERR_NETWORK 9      /**< The connection failed or broke. */
#define RIVLET_ERR_TIMEOUT 10     /**< The server did not answer, or fell silent. */

/* Messages. Their value is an error code. */
#define RIVLET_MSG_STREAM_BROKEN 4001
#define RIVLET_MSG_SERVER_ERROR 8000

/* How the caller names itself in a play call. */
#define RIVLET_MODULE_LIVE "RivletClient"
#define RIVLET_MODULE_RECORDED "Rivlet"
#define RIVLET_METHOD_LIVE 0x9000
#define RIVLET_METHOD_RECORDED 0x9001

/**
 * A block: QV_STREAM_HEAD first, then QV_STREAM_DATA. In a recording the head comes again before each later position,
 * and QV_STREAM_PLAYBACK_FINISH follows the last block. The result is not read.
 */
typedef int32_t (*RivletDataCallBack)(int32_t session, void* user, int32_t dataType, const uint8_t* data,
                                      int32_t length);

/** One of the messages above. The result is not read. */
typedef int32_t (*RivletMessageCallBack)(int32_t session, void* user, int32_t message, const int32_t* value);

/* The library */

/** Starts the library. */
QV_SDK_API int32_t Rivlet_InitLib(void);
/** Destroys every session and forgets the settings. */
QV_SDK_API int32_t Rivlet_FiniLib(void);
/** The time-out of the sessions that have none of their own; 10 at first. */
QV_SDK_API int32_t Rivlet_SetGlobalRtspTimeout(int32_t seconds);
/** Answers a short text for an error code or a message; never null. */
QV_SDK_API const char* Rivlet_GetErrMsgByErrCode(int32_t code);

/* Sessions */

/** Answers a new session, or -1. Handles are never used again. */
QV_SDK_API int32_t Rivlet_CreateSession(void);
/** Stops the session and ends it. */
QV_SDK_API int32_t Rivlet_DestroySession(int32_t session);
/** Sets the message callback; null clears it. */
QV_SDK_API int32_t Rivlet_SetMsgCallBack(int32_t session, RivletMessageCallBack callback, void* user);
/** Sets the callback that takes the stream; null clears it. */
QV_SDK_API int32_t Rivlet_SetPsDataCallBack(int32_t session, RivletDataCallBack callback, void* user);
/** Sets the callback that takes thumbnails, in place of the stream; null clears it. */
QV_SDK_API int32_t Rivlet_SetDataCallBack(int32_t session, RivletDataCallBack callback, void* user);
/** Takes a JSON object, such as the token. */
QV_SDK_API int32_t Rivlet_SetSessionParams(int32_t session, const char* text, int32_t length);
/** Bounds the connect to a network camera, and any silence of it. */
QV_SDK_API int32_t Rivlet_SetRtspTimeout(int32_t session, int32_t seconds);
/** Writes what is known of the calling thread's last failed call, terminated and without any password. */
QV_SDK_API int32_t Rivlet_GetLastErrorDescribe(int32_t session, char* buffer, int32_t size);

/*
 * Streams. A play call returns once the stream is open. Its login is `user` and `password`, else the URL's, and
 * `reserved` is 0. Its two times come in either order, and one that is null or all zero is the recording's own bound.
 */

/** Plays a camera live. */
QV_SDK_API int32_t Rivlet_Start(int32_t session, int32_t reserved, const char* url, const char* module, int32_t method,
                                const char* user, const char* password);
/** Plays a recording forward. */
QV_SDK_API int32_t Rivlet_PlayBackByTime(int32_t session, int32_t reserved, const char* url, const char* module,
                                         int32_t method, const char* user, const char* password, const QVTime* begin,
                                         const QVTime* end);
/** Plays a recording backward from the later time: GOPs come newest first. */
QV_SDK_API int32_t Rivlet_BackwardEx(int32_t session, const char* url, const char* module, int32_t method,
                                     const char* user, const char* password, const QVTime* end, const QVTime* begin);
/**
 * Downloads a recording. A session with a thumbnail callback gets the head and the range's key frames there, from the
 * one at or before its begin, and may ask again at any time, which ends the download before.
 */
QV_SDK_API int32_t Rivlet_DownLoad(int32_t session, int32_t reserved, const char* url, const char* module,
                                   int32_t method, const char* user, const char* password, const QVTime* begin,
                                   const QVTime* end);
/** Ends the session's stream, if it has one. No callback follows. */
QV_SDK_API int32_t Rivlet_Stop(int32_t session);
/** Asks a live camera for a key frame; its next one meets the request. */
QV_SDK_API int32_t Rivlet_ForceIFrame(int32_t session);

/*
 * The control of a recording. A seek ends a pause, and works after the end too. A time that is null, empty or all
 * zero keeps that bound.
 */

/** Holds the stream. */
QV_SDK_API int32_t Rivlet_Pause(int32_t session);
/** Lets it go on, also if it was not held. */
QV_SDK_API int32_t Rivlet_Resume(int32_t session);
/** 1 to 64 is fast and -2 to -16 slow; data comes as fast as it is taken at any of them. */
QV_SDK_API int32_t Rivlet_ChangeRate(int32_t session, float rate);
/** Plays from `begin` to `end` in the present direction. */
QV_SDK_API int32_t Rivlet_RandomPlayByAbs(int32_t session, const QVTime* begin, const QVTime* end);
/** The same with ISO 8601 texts. */
QV_SDK_API int32_t Rivlet_RandomPlayByAbsEx(int32_t session, const char* begin, const char* end);
/** Plays backward from `begin` to `end`, or from the later of the two. */
QV_SDK_API int32_t Rivlet_BackwardRandomPlay(int32_t session, const QVTime* begin, const QVTime* end);
/** Sends key frames only (`extract` 1) or all frames (0), from where the stream stands. */
QV_SDK_API int32_t Rivlet_SetExtractFrame(int32_t session, int32_t extract);
/** The same from `time`. */
QV_SDK_API int32_t Rivlet_SetExtractFrameEx(int32_t session, int32_t extract, const QVTime* time, int32_t type);
/** Holds the stream and sends the key frame at or before `time` as data. `drag` 0, or a seek, ends the hold. */
QV_SDK_API int32_t Rivlet_SetTimeStamp(int32_t session, int32_t drag, const QVTime* time);

#endif
