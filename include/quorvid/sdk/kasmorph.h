/**
 * The container converter, libKasmorph.so. It repacks a stream, and never re-encodes its video.
 *
 * It reads the stream format, with or without a head, and any ordinary container with H.264 or H.265 whose first bytes
 * are given as the head. A session converts either blocks to a callback, or a file to a file.
 *
 * Results. Every call answers KASMO_OK or one of the codes below. Handles are never reused, and a dead one is refused.
 *
 * Threads. A session serves one thread at a time. The callback runs on that thread, inside KASMO_Start,
 * KASMO_InputData and KASMO_Stop, which return when all that can be converted has been delivered. Of its own session it
 * may call KASMO_InputPrivateData, and nothing else.
 */
#pragma once

#include "quorvid/sdk/api.h"

typedef void* KASMO_HANDLE;

enum
{
    KASMO_OK = 0,
    KASMO_ERR_HANDLE = 0x0E4C0001,
    KASMO_ERR_PARAMETER = 0x0E4C0002,
    KASMO_ERR_NOT_SUPPORTED = 0x0E4C0003,
    KASMO_ERR_ORDER = 0x0E4C0004, /**< The call does not fit the session's state. */
    KASMO_ERR_RESOURCES = 0x0E4C0005,
    KASMO_ERR_STREAM = 0x0E4C0006, /**< The source has no video that can be converted. */
    KASMO_ERR_SOURCE_FILE = 0x0E4C0007,
    KASMO_ERR_TARGET_FILE = 0x0E4C0008 /**< It exists already, or cannot be written. */
};

/** The targets. */
enum
{
    /** The stream format: a head, at the start, and then one whole pack for each output. */
    TRANS_SYSTEM_MPEG2_PS = 2,

    /**
     * Fragmented MP4, to be written end to end. It begins at the first key frame, its times rise across a seek, G.711
     * becomes AAC, and it carries no watermark.
     */
    TRANS_SYSTEM_MPEG4 = 5
};

typedef struct KASMO_CREATE_PARAM
{
    const uint8_t* pSrcInfo; /**< The source's head, or null. It is copied. */
    uint32_t dwSrcInfoLen;
    int32_t enTgtType;
    uint32_t dwTgtPackSize; /**< The most bytes of a frame in one PES packet; 0 for as many as fit. */
    int64_t tStartTime;     /**< In ms since 1970 UTC: the first picture's time, for a source that has no times. */
} KASMO_CREATE_PARAM;

QV_SDK_API int32_t KASMO_Create(KASMO_HANDLE* pHandle, const KASMO_CREATE_PARAM* pParam);

/** The one way for KASMO_CreateEx to describe a source: by its head. */
#define KASMO_SOURCE_HEAD 2

typedef struct KASMO_CREATE_PARAM_EX
{
    int32_t iSrcInfoType; /**< KASMO_SOURCE_HEAD */
    int32_t iSrcInfoLen;
    const uint8_t* pSrcInfo;
    int32_t enTgtType;
} KASMO_CREATE_PARAM_EX;

/** KASMO_Create with another record. iParamType is KASMO_SOURCE_HEAD. */
QV_SDK_API int32_t KASMO_CreateEx(KASMO_HANDLE* pHandle, int32_t iParamType, const KASMO_CREATE_PARAM_EX* pParam);

/** Ends a session. What it still holds is dropped, and a file that is not complete is removed. */
QV_SDK_API int32_t KASMO_Release(KASMO_HANDLE hSession);

/** The types of output. */
enum
{
    KASMO_OUTPUT_HEAD = 1,  /**< The stream head, or the beginning of an MP4 file. */
    KASMO_OUTPUT_VIDEO = 2, /**< A video pack, or more of an MP4 file. */
    KASMO_OUTPUT_AUDIO = 3,
    KASMO_OUTPUT_PRIVATE = 4 /**< The flush packet. */
};

typedef struct KASMO_OUTPUT
{
    uint8_t* pData; /**< Holds until the callback returns. */
    uint32_t dwDataLen;
    uint16_t wDataType;
    uint8_t byRes[50];
    uint32_t dwWidth; /**< Of a video pack's picture; 0 before the first key frame. */
    uint32_t dwHeight;
} KASMO_OUTPUT;
QV_SDK_CHECK_OFFSET(KASMO_OUTPUT, wDataType, 12);
QV_SDK_CHECK_OFFSET(KASMO_OUTPUT, dwWidth, 64);

typedef void (*KASMO_OutputCallBack)(const KASMO_OUTPUT* pOutput, void* pUser);

/** Null detaches the callback, and the output is dropped. */
QV_SDK_API int32_t KASMO_RegisterDetailDataCallBack(KASMO_HANDLE hSession, KASMO_OutputCallBack fnOutput, void* pUser);

/**
 * With two null paths, starts converting blocks. With two paths of local files, starts converting the one to the other
 * on a thread of the library; the source describes itself, and the target must not exist.
 */
QV_SDK_API int32_t KASMO_Start(KASMO_HANDLE hSession, const char* pSrcPath, const char* pTgtPath);

/** The one type of KASMO_InputData. */
#define KASMO_INPUT_STREAM 0

/** Converts a block, which may be cut at any byte. */
QV_SDK_API int32_t KASMO_InputData(KASMO_HANDLE hSession, int32_t iType, const uint8_t* pData, uint32_t dwDataLen);

/** The one type of KASMO_InputPrivateData, and its one time stamp. */
#define KASMO_PRIVATE_WATERMARK 7
#define KASMO_FROM_NOW_ON 0xFFFFFFFFu

/** The longest OSD buffer, which is what one packet holds. */
#define KASMO_MAX_PRIVATE_DATA 65520

/** Copies an OSD buffer, which then goes into every video pack. One of length 0 ends that. */
QV_SDK_API int32_t KASMO_InputPrivateData(KASMO_HANDLE hSession, uint32_t dwType, uint32_t dwTimeStamp,
                                          const uint8_t* pData, uint32_t dwDataLen);

/** File to file: 100 means that the target is complete and closed. A conversion that has failed answers why. */
QV_SDK_API int32_t KASMO_GetTransPercent(KASMO_HANDLE hSession, uint32_t* pPercent);

/** Delivers what is left before it returns. File to file, it breaks off a conversion that still runs. */
QV_SDK_API int32_t KASMO_Stop(KASMO_HANDLE hSession);

/** The library has no optional capacities: KASMO_ERR_NOT_SUPPORTED. */
QV_SDK_API int32_t KASMO_EnableCapacity(KASMO_HANDLE hSession, uint32_t dwCapacity);

/** The library reads no stream that a camera has encrypted: KASMO_ERR_NOT_SUPPORTED. */
QV_SDK_API int32_t KASMO_SetEncryptKey(KASMO_HANDLE hSession, int32_t iType, const char* pKey, uint32_t dwKeyLen);
