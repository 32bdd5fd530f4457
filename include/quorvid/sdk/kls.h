/**
 * @file
 * The KLS streaming client, KLSClient_SDK/libKLSClient.so: live and recorded video by URL.
 *
 * "rtsp://local/N" is camera N of the media folder, under any scheme and with any path before the number. A live URL
 * with another host is a network camera. "seekTime=" in the query, taken literally, is where a recording begins.
 *
 * Any thread may make any call. Unless it says otherwise, a call answers 0 or a KLS_ERR_ code, which
 * KLSClient_GetLastError then repeats. Callbacks come on a thread of the client, never inside a call, and may block.
 * Clearing a callback, a stop and a destroy wait for a running one, unless they are made from it; no other call does.
 */
#ifndef QUORVID_SDK_KLS_H
#define QUORVID_SDK_KLS_H

#include "quorvid/sdk/api.h"
#include "quorvid/types.h"

#include <stdbool.h>
#include <stdint.h>

/* Error codes. They lie above the numbers of the messages, with which a receiver may mix them. */
#define KLS_ERR_PARAMETER 0x65    /**< A bad argument. */
#define KLS_ERR_SESSION 0x66      /**< No session has this handle. */
#define KLS_ERR_ORDER 0x67        /**< The session has no stream for this call, or has one already. */
#define KLS_ERR_UNSUPPORTED 0x68  /**< Not with this camera or stream. */
#define KLS_ERR_LOGIN 0x69        /**< A wrong user or password. */
#define KLS_ERR_NO_CAMERA 0x6a    /**< The URL names no camera. */
#define KLS_ERR_NO_VIDEO 0x6b     /**< The camera has no H.264 or H.265 video. */
#define KLS_ERR_NO_RECORDING 0x6c /**< Nothing was recorded at that time. */
#define KLS_ERR_NETWORK 0x6d      /**< The connection failed or broke. */
#define KLS_ERR_TIMEOUT 0x6e      /**< The server did not answer, or fell silent. */
#define KLS_ERR_BUFFER 0x6f       /**< The picture does not fit the buffer. */

/* Messages, with their first two parameters. A stream begins with 11, then 17 and 20, then 12. */
#define KLS_MSGOPT_SEND_HEARTBEAT_FAIL 5  /**< The stream broke: an int32_t error code. */
#define KLS_MSGOPT_RECV_MSG_FROM_SERVER 7 /**< The server reports an error: an int32_t code, and a text or null. */
#define KLS_MSGNOTIFY_NOTICE 9            /**< For the log only: an int32_t. */
#define KLS_MSGNOTIFY_ENABLE_INFO 11      /**< Two int32_t: 1 if hardware reports are wanted, else 0, and their rate. */
#define KLS_MSGNOTIFY_LINK_INFO 12        /**< JSON: the addresses and ports of the stream's TCP connection. */
#define KLS_ERR_VKEK_INFO 15              /**< Two texts: the version of a stream key, and the key. */
#define KLS_MSGNOTIFY_LQM_DATA 16         /**< JSON: link-quality results of the server's nodes. */
#define KLS_MSGNOTIFY_LQM_CONF 17         /**< JSON: how to measure the link. For a URL with "lqmSwitch=on". */
#define KLS_MSGNOTIFY_QUALITY_CONF 20     /**< JSON: how to report play quality. For a URL with "playQuality=1". */
#define KLS_MSGNOTIFY_PLAY_REFERENCE 23   /**< JSON: what a recording's storage can do. Follows its head. */

/* How the caller names itself in a play call. */
#define KLS_MODULE "KLSClient"
#define KLS_METHOD_LIVE 0x9000
#define KLS_METHOD_RECORDED 0x9001

/* The fields of KLSOptimizedPlayParam */
#define KLS_PLAY_FORWARD 1
#define KLS_PLAY_BACKWARD 2
#define KLS_DRAW_ALL_FRAMES 1
#define KLS_DRAW_KEY_FRAMES 2

/** The rate that turns a recording backward where it stands. */
#define KLS_RATE_TURN_BACKWARD (-1.0F)

/* What KLSClient_GetVideoThumbnailsEx fetches */
#define KLS_THUMBNAIL_KEY_FRAME 1
#define KLS_THUMBNAIL_GOP 2

/** A change of play mode. */
typedef struct KLSOptimizedPlayParam
{
    int32_t iPlaybackMode;            /**< KLS_PLAY_FORWARD or KLS_PLAY_BACKWARD. */
    int32_t iDrawFrame;               /**< KLS_DRAW_ALL_FRAMES or KLS_DRAW_KEY_FRAMES. */
    char DrawFrameTime[QV_TIME_SIZE]; /**< Where to go on; if empty, where the stream stands. */
    int32_t iDrawType;                /**< 1 with all frames, else 0. */
    float fSpeed;                     /**< A rate, as for KLSClient_ChangeRate. */
} KLSOptimizedPlayParam;
QV_CHECK_SIZE(KLSOptimizedPlayParam, 80);

/**
 * A block: QV_STREAM_HEAD first, then QV_STREAM_DATA. In a recording QV_STREAM_PLAYBACK_NEW_STREAM_MARK announces each
 * later position, and QV_STREAM_PLAYBACK_FINISH follows the last block. The result is not read.
 */
typedef int32_t (*KLSDataCallBack)(int32_t session, void* user, int32_t dataType, const uint8_t* data, uint32_t length);

/** One of the messages above. The result is not read. */
typedef int32_t (*KLSMessageCallBack)(int32_t session, void* user, int32_t message, const void* param1,
                                      const void* param2, const void* param3, const void* param4);

/* The library */

/** Takes "name=value&..." settings, also before the start: "udp_port_base" and "udp_port_count" confine RTP. */
QV_SDK_API int32_t KLSClient_SetCustomParams(const char* settings);
/** Starts the library. `reserved` is 0. */
QV_SDK_API int32_t KLSClient_InitLibEx(int32_t reserved);
/** Destroys every session and forgets the settings. */
QV_SDK_API int32_t KLSClient_FiniLib(void);
/** The time-out of the sessions that have none of their own; 10 at first. */
QV_SDK_API int32_t KLSClient_SetGlobalRtspTimeout(int32_t seconds);

/* Sessions */

/** Answers a new session, or -1. Handles are never used again. */
QV_SDK_API int32_t KLSClient_CreateSession(void);
/** Stops the session and ends it. */
QV_SDK_API int32_t KLSClient_DestroySession(int32_t session);
/** Sets the message callback; null clears it. */
QV_SDK_API int32_t KLSClient_SetMsgCallBack(int32_t session, KLSMessageCallBack callback, void* user);
/** Sets the data callback; null clears it. */
QV_SDK_API int32_t KLSClient_SetPsDataCallBack(int32_t session, KLSDataCallBack callback, void* user);
/** Takes a JSON object, or an empty text. A "waterConfig" is refused: there is no server to burn a watermark in. */
QV_SDK_API int32_t KLSClient_SetSessionParams(int32_t session, const char* text, int32_t length);
/** Bounds the connect to a network camera, and any silence of it. */
QV_SDK_API int32_t KLSClient_SetRtspTimeout(int32_t session, int32_t seconds);
/** Answers the code of the calling thread's last failed call. */
QV_SDK_API int32_t KLSClient_GetLastError(int32_t session);
/** Writes what is known of that failure, terminated and without any password. */
QV_SDK_API int32_t KLSClient_GetLastExtInfo(int32_t session, char* buffer, int32_t size);

/*
 * Streams. A play call returns once the stream is open. Its login is `user` and `password`, else the URL's.
 * Its two times come in either order, and one that is null, empty or all zero is the recording's own bound.
 * Time records, and texts without a zone, are UTC; frames are stamped with the zone of the texts.
 */

/** Plays a camera live. */
QV_SDK_API int32_t KLSClient_Start(int32_t session, const char* url, const char* module, int32_t method,
                                   const char* user, const char* password);
/** Plays a recording forward. With the later time first it sends the head, and its data after a change of mode. */
QV_SDK_API int32_t KLSClient_PlayBackByTime(int32_t session, const char* url, const char* module, int32_t method,
                                            const char* user, const char* password, const QVTime* begin,
                                            const QVTime* end);
/** The same with ISO 8601 texts. */
QV_SDK_API int32_t KLSClient_PlayBackByTimeEx(int32_t session, const char* url, const char* module, int32_t method,
                                              const char* user, const char* password, const char* begin,
                                              const char* end);
/** Plays a recording backward from the later time: GOPs come newest first. */
QV_SDK_API int32_t KLSClient_BackwardEx(int32_t session, const char* url, const char* module, int32_t method,
                                        const char* user, const char* password, const QVTime* end, const QVTime* begin);
/** The same with ISO 8601 texts. */
QV_SDK_API int32_t KLSClient_BackwardEx2(int32_t session, const char* url, const char* module, int32_t method,
                                         const char* user, const char* password, const char* begin, const char* end);
/** Downloads a recording. Its times and its frames are in the cameras' zone. */
QV_SDK_API int32_t KLSClient_DownLoad(int32_t session, const char* url, const char* module, int32_t method,
                                      const char* user, const char* password, const QVTime* begin, const QVTime* end);
/** Ends the session's stream or thumbnails. No callback follows. */
QV_SDK_API int32_t KLSClient_Stop(int32_t session);
/** Asks a live camera for a key frame; its next one meets the request. */
QV_SDK_API int32_t KLSClient_ForceIFrame(int32_t session);
/** Writes the fraction of the stream that was lost on the way. */
QV_SDK_API int32_t KLSClient_GetLossRate(int32_t session, double* rate);
/** Sends the server a report. "nAllNodeLqmReport:1" is answered with KLS_MSGNOTIFY_LQM_DATA. */
QV_SDK_API int32_t KLSClient_SendCustomParameter(int32_t session, const char* text);

/*
 * The control of a recording. A seek or a change of mode ends a pause, and works after the end too. A time without a
 * zone is in the play call's zone, and one that is null, empty or all zero keeps that bound.
 */

/** Holds the stream. */
QV_SDK_API int32_t KLSClient_Pause(int32_t session);
/** Lets it go on, also if it was not held. */
QV_SDK_API int32_t KLSClient_Resume(int32_t session);
/** 1 to 64 is fast and -2 to -16 slow; data comes as fast as it is taken at any of them. Or KLS_RATE_TURN_BACKWARD. */
QV_SDK_API int32_t KLSClient_ChangeRate(int32_t session, float rate);
/** Changes the direction, the frames that are sent and the position in one step. */
QV_SDK_API int32_t KLSClient_OptimizedPlayBack(int32_t session, const KLSOptimizedPlayParam* mode);
/** Plays from `begin` to `end` in the present direction. */
QV_SDK_API int32_t KLSClient_RandomPlayByAbs(int32_t session, const QVTime* begin, const QVTime* end);
/** The same with ISO 8601 texts. */
QV_SDK_API int32_t KLSClient_RandomPlayByAbsEx(int32_t session, const char* begin, const char* end);
/** Plays backward from `begin` to `end`, or from the later of the two. */
QV_SDK_API int32_t KLSClient_BackwardRandomPlay(int32_t session, const QVTime* begin, const QVTime* end);
/** The same with ISO 8601 texts. */
QV_SDK_API int32_t KLSClient_BackwardRandomPlayEx(int32_t session, const char* begin, const char* end);
/** Sends key frames only (`extract` 1) or all frames (0), from `time` or else from where the stream stands. */
QV_SDK_API int32_t KLSClient_SetExtractFrameEx(int32_t session, int32_t extract, const char* time, int32_t type);
/** Holds the stream and sends the key frame at or before `time` as data. `drag` 0, or a seek, ends the hold. */
QV_SDK_API int32_t KLSClient_SetTimeStamp(int32_t session, int32_t drag, const QVTime* time);

/* Thumbnails, in a session of their own. A picture is stream data that decodes alone. */

/** Opens a camera's recording for thumbnails. Later times without a zone are in the zone of `begin`. */
QV_SDK_API int32_t KLSClient_StartVideoThumbnails(int32_t session, const char* url, const char* begin, const char* end);
/** The same with a login. */
QV_SDK_API int32_t KLSClient_StartVideoThumbnailsEx(int32_t session, const char* url, const char* user,
                                                    const char* password, const char* begin, const char* end);
/** Writes the key frame at or before `time`. `size` is the buffer's, and then the picture's. `wait` is true. */
QV_SDK_API int32_t KLSClient_GetVideoThumbnails(int32_t session, const char* time, char* buffer, uint32_t* size,
                                                bool wait);
/** The same, or with `type` KLS_THUMBNAIL_GOP the whole GOP. */
QV_SDK_API int32_t KLSClient_GetVideoThumbnailsEx(int32_t session, int32_t type, const char* time, char* buffer,
                                                  uint32_t* size, bool wait);

#endif
