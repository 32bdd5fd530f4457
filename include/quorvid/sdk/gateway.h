/**
 * @file
 * The gateway-stream library, PXG_SDK/libquellix.so: live and recorded video by URL.
 *
 * Its functions carry the Rivlet client's prefix, and some of them its names too. A program that includes rivlet.h
 * as well defines PXG_NO_SHARED_NAMES, and looks those functions up at run time.
 *
 * URLs are the Rivlet client's, and all times are in the cameras' zone. Any thread may make any call. Unless it says
 * otherwise, a call answers 0 or a PXG_ERR_ code. Callbacks come on a thread of the library, never inside a call, and
 * may block. A stop and a destroy wait for a running one, unless they are made from it; no other call does.
 */
#ifndef QUORVID_SDK_GATEWAY_H
#define QUORVID_SDK_GATEWAY_H

#include "quorvid/sdk/api.h"
#include "quorvid/types.h"

#include <stdint.h>

/* Error codes */
#define PXG_ERR_PARAMETER 1    /**< A bad argument. */
#define PXG_ERR_SESSION 2      /**< No session has this handle. */
#define PXG_ERR_ORDER 3        /**< The session has no stream for this call, or has one already. */
#define PXG_ERR_UNSUPPORTED 4  /**< Not with this camera or stream. */
#define PXG_ERR_LOGIN 5        /**< A wrong user or password. */
#define PXG_ERR_NO_CAMERA 6    /**< The URL names no camera. */
#define PXG_ERR_NO_VIDEO 7     /**< The camera has no H.264 or H.265 video. */
#define PXG_ERR_NO_RECORDING 8 /**< Nothing was recorded at that time. */
#define PXG_ERR_NETWORK 9      /**< The connection failed or broke. */
#define PXG_ERR_TIMEOUT 10     /**< The server did not answer, or fell silent. */

/* Messages */
#define PXG_MSG_RESULT 0    /**< For the log only. */
#define PXG_MSG_STREAM 1    /**< The value is one of the two below. */
#define PXG_MSG_EXCEPTION 2 /**< An exception notice. */
#define PXG_STREAM_BROKEN 0
#define PXG_STREAM_FAULT 1

/** A session; 0 is none. */
typedef int64_t PxgSession;

/** The bytes of a block. */
typedef struct PxgBlock
{
    const uint8_t* pData;
    int32_t iLength;
} PxgBlock;
QV_CHECK_OFFSET(PxgBlock, iLength, 8);

/**
 * A block: QV_STREAM_HEAD first, then QV_STREAM_DATA. In a recording the head comes again before each later position,
 * and QV_STREAM_PLAYBACK_FINISH follows the last block. The result is not read.
 */
typedef int32_t (*PxgDataCallBack)(PxgSession session, int32_t dataType, const PxgBlock* block, void* user);

/** One of the messages above. The result is not read. */
typedef int32_t (*PxgMessageCallBack)(uint32_t message, const int32_t* value, void* user);

/** How the stream is to travel. */
typedef struct PxgTransport
{
    int32_t iMethod; /**< 1 unless the caller knows better. */
    int64_t llAddress;
    int64_t llPort;
} PxgTransport;
QV_CHECK_SIZE(PxgTransport, 24);

/** Which stream is wanted. With both times all zero it is the live one. */
typedef struct PxgStreamBlock
{
    int32_t iRequestValue;
    int32_t iReserved[4];
    QVTime stBeginTime; /**< The two times come in either order. */
    QVTime stEndTime;
    int32_t iReserved2;
    double dScale; /**< The first rate: 1.0. */
    uint8_t byReserved[128];
} PxgStreamBlock;
QV_CHECK_SIZE(PxgStreamBlock, 208);
QV_CHECK_OFFSET(PxgStreamBlock, stBeginTime, 20);
QV_CHECK_OFFSET(PxgStreamBlock, dScale, 72);

/** The request of Rivlet_StartStream. Its texts are needed for the length of the call. */
typedef struct PxgPlayRequest
{
    const char* pUrl;
    const char* pUserName; /**< The login; if empty, the URL's. */
    const char* pPassword;
    const char* pUserAgent;
    int32_t iAsync; /**< 0: the call returns once the stream is open. */
    PxgTransport stTransport;
    PxgMessageCallBack pMsgCallBack;
    PxgDataCallBack pDataCallBack;
    void* pUser;
    PxgStreamBlock stStream;
    uint8_t byReserved[128];
} PxgPlayRequest;
QV_CHECK_SIZE(PxgPlayRequest, 424);
QV_CHECK_OFFSET(PxgPlayRequest, stTransport, 40);
QV_CHECK_OFFSET(PxgPlayRequest, pMsgCallBack, 64);
QV_CHECK_OFFSET(PxgPlayRequest, stStream, 88);

/** The request of Rivlet_StartStream_Downplat. The fields are those of PxgPlayRequest. */
typedef struct PxgDownplatRequest
{
    const char* pUrl;
    const char* pUserName;
    const char* pPassword;
    const char* pUserAgent;
    const char* pLocalIP;
    int32_t iAsync;
    PxgMessageCallBack pMsgCallBack;
    PxgDataCallBack pDataCallBack;
    void* pUser;
    PxgStreamBlock stStream;
    uint8_t byReserved[128];
} PxgDownplatRequest;
QV_CHECK_SIZE(PxgDownplatRequest, 408);
QV_CHECK_OFFSET(PxgDownplatRequest, pMsgCallBack, 48);
QV_CHECK_OFFSET(PxgDownplatRequest, stStream, 72);

/** The types of the functions that share their names with the Rivlet client's. */
typedef PxgSession PxgCreateCall(void);
typedef int32_t PxgSessionCall(PxgSession session);

#ifndef PXG_NO_SHARED_NAMES
/** Answers a new session, or 0. Handles are never used again. The library needs no start. */
QV_SDK_API PxgCreateCall Rivlet_CreateSession;
/** Stops the session and ends it. */
QV_SDK_API PxgSessionCall Rivlet_DestroySession;
/** Holds a recording. */
QV_SDK_API PxgSessionCall Rivlet_Pause;
/** Lets it go on, also if it was not held. */
QV_SDK_API PxgSessionCall Rivlet_Resume;
/** Asks a live camera for a key frame; its next one meets the request. */
QV_SDK_API PxgSessionCall Rivlet_ForceIFrame;
#endif

/** Gives the session a value, such as its "token". */
QV_SDK_API int32_t Rivlet_SetContextEx(PxgSession session, const char* key, const char* value, uint32_t length);
/** Opens a stream. Callbacks may come before the call returns. */
QV_SDK_API int32_t Rivlet_StartStream(PxgSession session, const PxgPlayRequest* request);
/** The same by way of a platform. */
QV_SDK_API int32_t Rivlet_StartStream_Downplat(PxgSession session, const PxgDownplatRequest* request);
/** Ends the session's stream, if it has one, whichever call opened it. No callback follows. */
QV_SDK_API int32_t Rivlet_StopStream(PxgSession session);
/** The same. */
QV_SDK_API int32_t Rivlet_StopStreamEx(PxgSession session);
/** The same. */
QV_SDK_API int32_t Rivlet_StopStreamDownplat(PxgSession session);
/** 1 to 64 is fast and -2 to -16 slow; a recording comes as fast as it is taken at any of them. */
QV_SDK_API int32_t Rivlet_SetScale(PxgSession session, double rate);
/** Plays from `begin` to `end`, also after a pause or the end. A time that is null or all zero keeps that bound. */
QV_SDK_API int32_t Rivlet_SeekByAbsTime(PxgSession session, const QVTime* begin, const QVTime* end);

#endif
