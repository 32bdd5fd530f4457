/**
 * The device SDK, Vantor_SDK/libVantorSDK.so: live video, recordings, downloads and thumbnails over a login.
 *
 * Our library serves the folder of cameras under the address "local"; the channel number is the camera. It works
 * without the plug-in. A host loads it, logs in, and gives the login's id to the plug-in's starts.
 *
 * Results. A handle is -1 on failure, and a LNK_DEV_BOOL 0; LNK_DEV_GetLastError then says why. Handles are never
 * reused, and a dead one is refused.
 *
 * Threads. Any thread may make any call, also from inside a callback. Each stream calls back on a thread of its own,
 * and a callback may block for as long as it likes. A stop, and the clearing of a callback, return only when no
 * callback of the stream runs, unless they are called from it. No other call waits for a callback.
 */
#pragma once

#include "quorvid/sdk/api.h"

typedef int32_t LNK_DEV_BOOL;

#define LNK_DEV_INVALID_HANDLE (-1)

/** The codes of LNK_DEV_GetLastError. */
enum
{
    LNK_DEV_NO_ERROR = 0x00,
    LNK_DEV_ERR_PASSWORD = 0x01,        /**< No such user, or not with this password. */
    LNK_DEV_ERR_NOT_INITIALISED = 0x03, /**< LNK_DEV_Init has not been called. */
    LNK_DEV_ERR_NO_CAMERA = 0x04,       /**< The device has no such channel. */
    LNK_DEV_ERR_UNREACHABLE = 0x07, /**< No device has this address; for "local", the folder of cameras is missing. */
    LNK_DEV_ERR_STREAM_BROKEN = 0x09,
    LNK_DEV_ERR_NO_VIDEO = 0x0b,  /**< The camera gives no H.264 or H.265. */
    LNK_DEV_ERR_ORDER = 0x0c,     /**< The call does not fit the stream's state. */
    LNK_DEV_ERR_PARAMETER = 0x11, /**< A null or malformed argument. */
    LNK_DEV_ERR_HANDLE = 0x13,    /**< No open stream or request of this kind. */
    LNK_DEV_ERR_NOT_SUPPORTED = 0x17,
    LNK_DEV_ERR_NO_RECORDING = 0x21, /**< Nothing was recorded in that range. */
    LNK_DEV_ERR_RESOURCES = 0x29,    /**< Memory, threads or temporary space are short. */
    LNK_DEV_ERR_LOGIN = 0x2f         /**< No such login. */
};

/** A wall-clock time, in the zone of the request that opened the stream. */
typedef struct LNK_DEV_TIME
{
    uint16_t wYear;
    uint8_t byMonth;
    uint8_t byDay;
    uint8_t byHour;
    uint8_t byMinute;
    uint8_t bySecond;
    uint8_t byRes;
} LNK_DEV_TIME;
QV_SDK_CHECK_SIZE(LNK_DEV_TIME, 8);

/** A wall-clock time with its zone. Without one it is UTC. */
typedef struct LNK_DEV_ZONED_TIME
{
    uint16_t wYear;
    uint8_t byMonth;
    uint8_t byDay;
    uint8_t byHour;
    uint8_t byMinute;
    uint8_t bySecond;
    uint8_t byISO8601; /**< 1: the last two fields hold the zone. */
    uint16_t wMilliSec;
    int8_t cTimeDifferenceH; /**< East of UTC. */
    int8_t cTimeDifferenceM; /**< With the sign of the hours. */
} LNK_DEV_ZONED_TIME;
QV_SDK_CHECK_SIZE(LNK_DEV_ZONED_TIME, 12);

/** In dwChannel: byID names the camera. */
#define LNK_DEV_CHANNEL_BY_ID 0xFFFFFFFFu

/** Names a camera. */
typedef struct LNK_DEV_CAMERA
{
    uint32_t dwSize;
    char byID[32]; /**< The camera's key "N". It need not end with a zero. */
    uint32_t dwChannel;
    uint8_t byRes[32];
} LNK_DEV_CAMERA;
QV_SDK_CHECK_SIZE(LNK_DEV_CAMERA, 72);

/** The types of block. */
enum
{
    LNK_DEV_BLOCK_HEAD = 1,        /**< The 40-byte stream head. */
    LNK_DEV_BLOCK_DATA = 2,        /**< One pack. */
    LNK_DEV_BLOCK_OTHER_DATA = 13, /**< Stream data too. Our library does not send it. */
    LNK_DEV_BLOCK_DRAG = 14        /**< The key frame that LNK_DEV_VOD_DRAG_ING asked for. */
};

/** Takes a stream's blocks. The bytes hold until it returns. */
typedef void (*LNK_DEV_DataCallBack)(int32_t iHandle, uint32_t dwDataType, uint8_t* pBuffer, uint32_t dwBufSize,
                                     void* pUser);

/* ---- The library ---- */

/** Starts the library. A second call keeps the logins, because the host and the plug-in both make one. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_Init(void);

/** Stops every stream, forgets every login, and ends the library, however often it was started. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_Cleanup(void);

/** The code of the calling thread's last failure. */
QV_SDK_API uint32_t LNK_DEV_GetLastError(void);

/** The types of LNK_DEV_SetSDKLocalCfg. Both take a LNK_DEV_PORT_RANGE. */
enum
{
    LNK_DEV_CFG_TCP_PORT_BIND = 0,
    LNK_DEV_CFG_UDP_PORT_BIND = 1
};

typedef struct LNK_DEV_PORT_RANGE
{
    uint16_t wMinPort;
    uint16_t wMaxPort;
    uint8_t byRes[60];
} LNK_DEV_PORT_RANGE;
QV_SDK_CHECK_SIZE(LNK_DEV_PORT_RANGE, 64);

/** Confines the library's local ports. Ours opens none, so every well-formed range is kept to. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_SetSDKLocalCfg(int32_t iType, const void* pSetting);

/** Settings that come before LNK_DEV_Init. Our library has none: LNK_DEV_ERR_NOT_SUPPORTED. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_SetSDKInitCfg(int32_t iType, const void* pSetting);

/** Our library keeps no log: level 0 succeeds, and any other is LNK_DEV_ERR_NOT_SUPPORTED. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_SetLogToFile(uint32_t dwLevel, const char* pFolder, LNK_DEV_BOOL bAutoDelete);

/* ---- Logins ---- */

/** Answers the login's id. Where sources.ini lists accounts, the user and the password must be one of them. */
QV_SDK_API int32_t LNK_DEV_Login_V30(const char* pAddress, const char* pUser, const char* pPassword);

typedef struct LNK_DEV_LOGIN
{
    const char* pAddress;
    const char* pUser;
    const char* pPassword;
} LNK_DEV_LOGIN;

/** LNK_DEV_Login_V30 with a record. */
QV_SDK_API int32_t LNK_DEV_Login_V40(const LNK_DEV_LOGIN* pLogin);

/** Ends a login. Its open streams go on until they are stopped. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_Logout(int32_t iUserID);

/** The same as LNK_DEV_Logout. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_Logout_V30(int32_t iUserID);

/* ---- Live video ---- */

/** A camera of the folder has one stream and needs no link, so our library reads lChannel alone. */
typedef struct LNK_DEV_LIVE_REQUEST
{
    int32_t lChannel;
    int32_t iStreamType;
    int32_t iProtocolType;
    uint64_t hWindow; /**< 0: the library draws nothing. */
    int32_t bWaitForConnect;
    uint8_t byRes1[37];
    uint8_t byProtocol7; /**< 1 when iProtocolType is 7. */
    uint8_t byRes2[9];
    uint8_t byReconnectMode;
    uint8_t byRes3[212];
} LNK_DEV_LIVE_REQUEST;
QV_SDK_CHECK_SIZE(LNK_DEV_LIVE_REQUEST, 288);
QV_SDK_CHECK_OFFSET(LNK_DEV_LIVE_REQUEST, bWaitForConnect, 24);
QV_SDK_CHECK_OFFSET(LNK_DEV_LIVE_REQUEST, byProtocol7, 65);
QV_SDK_CHECK_OFFSET(LNK_DEV_LIVE_REQUEST, byReconnectMode, 75);

/**
 * Opens a live stream, and answers its handle. It begins, with the head and the camera's first frame, once it has a
 * callback: this one, or that of LNK_DEV_SetRealDataCallBackEx.
 */
QV_SDK_API int32_t LNK_DEV_RealPlay_V40(int32_t iUserID, const LNK_DEV_LIVE_REQUEST* pRequest,
                                        LNK_DEV_DataCallBack fnData, void* pUser);

/** Sets the callback of a live or zero-channel stream. Null clears it. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_SetRealDataCallBackEx(int32_t iHandle, LNK_DEV_DataCallBack fnData, void* pUser);

/** Stops a live stream. No callback follows. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_StopRealPlay(int32_t iHandle);

/** In lLinkMode, beside the protocol type: not the main stream. */
#define LNK_DEV_LINK_SUB_STREAM 0x80000000u

typedef struct LNK_DEV_ZERO_REQUEST
{
    int32_t lChannel;
    int32_t lLinkMode;
    uint64_t hWindow; /**< 0: the library draws nothing. */
    const char* pGroupAddress;
    uint8_t byRes[8];
} LNK_DEV_ZERO_REQUEST;
QV_SDK_CHECK_SIZE(LNK_DEV_ZERO_REQUEST, 32);

/** LNK_DEV_RealPlay_V40 for a zero channel. Zero channel N of the folder is camera N. */
QV_SDK_API int32_t LNK_DEV_ZeroStartPlay(int32_t iUserID, const LNK_DEV_ZERO_REQUEST* pRequest,
                                         LNK_DEV_DataCallBack fnData, void* pUser, LNK_DEV_BOOL bWaitForConnect);

/** Stops a zero-channel stream. No callback follows. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_ZeroStopPlay(int32_t iHandle);

/** The picture settings would need re-encoding: LNK_DEV_ERR_NOT_SUPPORTED. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_ClientGetVideoEffect(int32_t iHandle, int32_t* pBright, int32_t* pContrast,
                                                     int32_t* pSaturation, int32_t* pHue);

/** The picture settings would need re-encoding: LNK_DEV_ERR_NOT_SUPPORTED. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_ClientSetVideoEffect(int32_t iHandle, int32_t iBright, int32_t iContrast,
                                                     int32_t iSaturation, int32_t iHue);

/** The one command of LNK_DEV_RemoteControl. It takes a LNK_DEV_KEY_FRAME_REQUEST. */
#define LNK_DEV_MAKE_KEY_FRAME 3402

typedef struct LNK_DEV_KEY_FRAME_REQUEST
{
    uint32_t dwSize;
    uint8_t byRes1[32];
    int32_t lChannel;
    uint8_t byStreamType;
    uint8_t byRes2[63];
} LNK_DEV_KEY_FRAME_REQUEST;
QV_SDK_CHECK_SIZE(LNK_DEV_KEY_FRAME_REQUEST, 104);
QV_SDK_CHECK_OFFSET(LNK_DEV_KEY_FRAME_REQUEST, lChannel, 36);

/** Asks a camera for a key frame. Its next one meets the request: no frame is skipped or repeated. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_RemoteControl(int32_t iUserID, uint32_t dwCommand, const void* pRequest,
                                              uint32_t dwRequestSize);

/* ---- Recordings ---- */

typedef struct LNK_DEV_PLAYBACK_REQUEST
{
    uint32_t dwSize;
    LNK_DEV_CAMERA struCamera;
    LNK_DEV_ZONED_TIME struBeginTime; /**< Its zone is stamped on the frames. */
    LNK_DEV_ZONED_TIME struEndTime;
    uint8_t byRes1[12];
    uint8_t byDrawFrame; /**< Not 0: key frames only. */
    uint8_t byRes2[2];
    uint8_t byStreamType;
    uint8_t byRes3[6];
    uint8_t byPlayMode; /**< 1: backward. */
    uint8_t byLinkMode; /**< 1: a weak network. */
    uint8_t byRes4[3];
    uint8_t byRVQMode;
    uint8_t byRes5[264];
} LNK_DEV_PLAYBACK_REQUEST;
QV_SDK_CHECK_SIZE(LNK_DEV_PLAYBACK_REQUEST, 392);
QV_SDK_CHECK_OFFSET(LNK_DEV_PLAYBACK_REQUEST, struBeginTime, 76);
QV_SDK_CHECK_OFFSET(LNK_DEV_PLAYBACK_REQUEST, byDrawFrame, 112);
QV_SDK_CHECK_OFFSET(LNK_DEV_PLAYBACK_REQUEST, byStreamType, 115);
QV_SDK_CHECK_OFFSET(LNK_DEV_PLAYBACK_REQUEST, byPlayMode, 122);
QV_SDK_CHECK_OFFSET(LNK_DEV_PLAYBACK_REQUEST, byRVQMode, 127);

/**
 * Opens a range, which is cut to the recording, and answers the stream's handle. From LNK_DEV_PLAYSTART on the
 * callback gets the head and then the data, as fast as it takes them: forward from the key frame at or before the
 * begin, backward in whole GOPs from the one that holds the later of the two times. Only the position tells the end.
 */
QV_SDK_API int32_t LNK_DEV_PlayBackByTime_V50(int32_t iUserID, const LNK_DEV_PLAYBACK_REQUEST* pRequest);

/** Sets the callback of a recorded stream. Null clears it, and the stream waits for the next. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_SetPlayDataCallBack_V40(int32_t iHandle, LNK_DEV_DataCallBack fnData, void* pUser);

/** The same as LNK_DEV_SetPlayDataCallBack_V40. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_SetPlayDataCallBack(int32_t iHandle, LNK_DEV_DataCallBack fnData, void* pUser);

/** The codes of LNK_DEV_PlayBackControl_V40. */
enum
{
    LNK_DEV_PLAYSTART = 1,
    LNK_DEV_PLAYPAUSE = 3,
    LNK_DEV_PLAYRESTART = 4, /**< Ends a pause, if there is one. */
    LNK_DEV_PLAYFAST = 5,    /**< Data that comes as fast as it is taken serves every speed. */
    LNK_DEV_PLAYSLOW = 6,
    LNK_DEV_PLAYGETPOS = 13,        /**< Out: int32_t, see LNK_DEV_POSITION_END. */
    LNK_DEV_DOWNLOAD_SPEED = 24,    /**< In: uint32_t, at most so many Mbit/s; 0 for no limit. */
    LNK_DEV_SET_TRANS_TYPE = 32,    /**< In: int32_t LNK_DEV_TRANS_PROGRAM_STREAM. */
    LNK_DEV_PLAY_CONVERT = 33,      /**< In: LNK_DEV_CONVERSION. It would need re-encoding, and is refused. */
    LNK_DEV_EXTRACTION_ON = 34,     /**< In: LNK_DEV_EXTRACTION. A head, then key frames from that time on. */
    LNK_DEV_EXTRACTION_OFF = 35,    /**< In: LNK_DEV_TIME. A head, then all frames from that time on. */
    LNK_DEV_VOD_DRAG_ING = 38,      /**< In: LNK_DEV_TIME. Holds the stream, and sends that time's key frame. */
    LNK_DEV_VOD_DRAG_END = 39,      /**< Ends the hold. */
    LNK_DEV_VOD_RESET_PLAYTIME = 40 /**< In: LNK_DEV_TIME_RANGE, the stream's new range. */
};

#define LNK_DEV_TRANS_PROGRAM_STREAM 1

/** The position runs from begin to end, or backward, and gets there when the last block's callback has returned. */
enum
{
    LNK_DEV_POSITION_BEGIN = 0,
    LNK_DEV_POSITION_END = 100,
    LNK_DEV_POSITION_BROKEN = 200 /**< The query succeeds, and sets the last error. */
};

typedef struct LNK_DEV_EXTRACTION
{
    LNK_DEV_TIME struTime;
    uint32_t dwDrawType;
    uint8_t byRes[128];
} LNK_DEV_EXTRACTION;
QV_SDK_CHECK_SIZE(LNK_DEV_EXTRACTION, 140);

typedef struct LNK_DEV_TIME_RANGE
{
    LNK_DEV_TIME struBeginTime;
    LNK_DEV_TIME struEndTime;
} LNK_DEV_TIME_RANGE;
QV_SDK_CHECK_SIZE(LNK_DEV_TIME_RANGE, 16);

/** The format to convert a recording to. The fields named by their offset take fixed values. */
typedef struct LNK_DEV_CONVERSION
{
    uint8_t byAt0[1];
    uint8_t byResolution;
    uint8_t byAt2[2];
    uint32_t dwVideoBitrate;
    uint32_t dwVideoFrameRate;
    uint8_t byAt12[16];
} LNK_DEV_CONVERSION;
QV_SDK_CHECK_SIZE(LNK_DEV_CONVERSION, 28);

/** Controls a recorded stream. It never waits for a callback. pOutputSize may be null. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_PlayBackControl_V40(int32_t iHandle, uint32_t dwCode, const void* pInput,
                                                    uint32_t dwInputSize, void* pOutput, uint32_t* pOutputSize);

/** Stops a recorded stream. No callback follows. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_StopPlayBack(int32_t iHandle);

/* ---- Downloads ---- */

/** The one type of download. It takes a LNK_DEV_DOWNLOAD_REQUEST. */
#define LNK_DEV_DOWNLOAD_BY_URL 20

typedef struct LNK_DEV_DOWNLOAD_BLOCK
{
    uint8_t byRes[8];
    uint8_t* pData;
    uint32_t dwDataSize;
} LNK_DEV_DOWNLOAD_BLOCK;
QV_SDK_CHECK_OFFSET(LNK_DEV_DOWNLOAD_BLOCK, dwDataSize, 16);

/** Takes a download's bytes: the head, then the packs. Its result is not used. */
typedef int32_t (*LNK_DEV_DownloadCallBack)(int32_t iHandle, const LNK_DEV_DOWNLOAD_BLOCK* pBlock, void* pUser);

typedef struct LNK_DEV_DOWNLOAD_REQUEST
{
    uint32_t dwSize;
    char szUrl[240]; /**< Such as "rtsp://local/3". A "seekTime=" in the query says where to begin. */
    uint8_t byRes[252];
    LNK_DEV_DownloadCallBack fnData;
    void* pUser;
} LNK_DEV_DOWNLOAD_REQUEST;
QV_SDK_CHECK_SIZE(LNK_DEV_DOWNLOAD_REQUEST, 512);
QV_SDK_CHECK_OFFSET(LNK_DEV_DOWNLOAD_REQUEST, fnData, 496);

/**
 * Downloads a camera's whole recording, in the cameras' zone, to the request's callback. Answers the download's handle.
 * pFileName must be null: our library writes no file.
 */
QV_SDK_API int32_t LNK_DEV_StartDownload(int32_t iUserID, uint32_t dwType, const void* pRequest, uint32_t dwRequestSize,
                                         const char* pFileName);

/** The answers of LNK_DEV_GetDownloadState. */
enum
{
    LNK_DEV_DOWNLOAD_UNKNOWN = -1, /**< The query failed. */
    LNK_DEV_DOWNLOAD_DONE = 1,     /**< The last block's callback has returned. */
    LNK_DEV_DOWNLOAD_RUNNING = 2,
    LNK_DEV_DOWNLOAD_CLOSED = 4 /**< Below 100 percent the stream broke, and the last error is set. */
};

/** Answers the state, and writes the progress in percent. */
QV_SDK_API int32_t LNK_DEV_GetDownloadState(int32_t iHandle, int32_t* pProgress);

/** Stops a download. No callback follows. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_StopDownload(int32_t iHandle);

/* ---- Thumbnails ---- */

/** The one command of LNK_DEV_StartRemoteConfig. It takes a LNK_DEV_THUMBNAIL_REQUEST. */
#define LNK_DEV_GET_THUMBNAILS 6253

typedef struct LNK_DEV_THUMBNAIL_REQUEST
{
    uint32_t dwSize;
    LNK_DEV_CAMERA struCamera;
    uint8_t byDataType; /**< Our library sends key frames, whatever this says. */
    uint8_t byRes1[3];
    LNK_DEV_ZONED_TIME struStartTime;
    LNK_DEV_ZONED_TIME struStopTime;
    uint32_t dwIntervalTime; /**< In seconds; 0 for one picture. */
    uint8_t byRes2[512];
} LNK_DEV_THUMBNAIL_REQUEST;
QV_SDK_CHECK_SIZE(LNK_DEV_THUMBNAIL_REQUEST, 620);
QV_SDK_CHECK_OFFSET(LNK_DEV_THUMBNAIL_REQUEST, struStartTime, 80);
QV_SDK_CHECK_OFFSET(LNK_DEV_THUMBNAIL_REQUEST, dwIntervalTime, 104);

/** What the buffer of a LNK_DEV_ConfigCallBack holds. */
enum
{
    LNK_DEV_CONFIG_STATUS = 0, /**< A uint32_t, one of those below. */
    LNK_DEV_CONFIG_DATA = 2    /**< A LNK_DEV_THUMBNAIL. */
};

enum
{
    LNK_DEV_STATUS_SUCCESS = 1000,
    LNK_DEV_STATUS_PROCESSING = 1001,
    LNK_DEV_STATUS_FAILED = 1002,
    LNK_DEV_STATUS_FIRST_EXCEPTION = 1003,
    LNK_DEV_STATUS_LAST_EXCEPTION = 1006
};

/** The values of LNK_DEV_THUMBNAIL.byDataType. */
enum
{
    LNK_DEV_THUMBNAIL_KEY_FRAME = 0,
    LNK_DEV_THUMBNAIL_HEAD = 1,
    LNK_DEV_THUMBNAIL_OTHER_DATA = 2 /**< Our library does not send it. */
};

typedef struct LNK_DEV_THUMBNAIL
{
    uint8_t byDataType;
    uint8_t byRes[267];
    uint32_t dwDataSize;
    uint8_t* pData;
} LNK_DEV_THUMBNAIL;
QV_SDK_CHECK_OFFSET(LNK_DEV_THUMBNAIL, dwDataSize, 268);
QV_SDK_CHECK_OFFSET(LNK_DEV_THUMBNAIL, pData, 272);

typedef void (*LNK_DEV_ConfigCallBack)(uint32_t dwType, void* pBuffer, uint32_t dwBufSize, void* pUser);

/**
 * Asks for thumbnails, and answers the request's handle. The callback gets the head, one key frame for each interval of
 * the range and at least one, and LNK_DEV_STATUS_SUCCESS; or, outside the recording, LNK_DEV_STATUS_FAILED alone.
 */
QV_SDK_API int32_t LNK_DEV_StartRemoteConfig(int32_t iUserID, uint32_t dwCommand, const void* pRequest,
                                             uint32_t dwRequestSize, LNK_DEV_ConfigCallBack fnResult, void* pUser);

/** Closes a request, finished or not. No callback follows. */
QV_SDK_API LNK_DEV_BOOL LNK_DEV_StopRemoteConfig(int32_t iHandle);
