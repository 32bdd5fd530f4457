/**
 * @file
 * The values and records that pass between a host and the decoder: picture callbacks, regions, rotation and colour.
 */
#ifndef QUORVID_PICTURE_TYPES_H
#define QUORVID_PICTURE_TYPES_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/**
 * A region is a part of the picture, given as left, top, right and bottom in fractions of it, and stretched to fill
 * a window. Region 0 is shown in the main window, and each other region in a window of its own.
 */
enum
{
    QV_REGION_MAIN = 0,
    QV_REGION_COUNT = 16 /**< Regions are numbered from 0 to one less than this. */
};

/** How a region is turned, clockwise. */
enum
{
    QV_ROTATE_NONE = -1,
    QV_ROTATE_90 = 0,
    QV_ROTATE_180 = 1,
    QV_ROTATE_270 = 2
};

/** Speed n plays 2^n times as fast as normal. */
enum
{
    QV_SPEED_MIN = -5,
    QV_SPEED_NORMAL = 0,
    QV_SPEED_MAX = 7
};

/** Which frames are decoded. Every value above QV_DECODE_KEY_FRAMES means all of them, too. */
enum
{
    QV_DECODE_UNCHANGED = -1,
    QV_DECODE_ALL_FRAMES = 0,
    QV_DECODE_KEY_FRAMES = 1
};

/** The values of a COLOR_PARAM run from 0 to QV_COLOR_MAX. */
enum
{
    QV_COLOR_NEUTRAL = 64, /**< Changes nothing. */
    QV_COLOR_MAX = 128
};

/** The colour of one region. */
typedef struct COLOR_PARAM
{
    uint32_t region_num;
    uint32_t brightness;
    uint32_t contrast;
    uint32_t saturation;
    uint32_t hue;
} COLOR_PARAM;
static_assert(sizeof(COLOR_PARAM) == 20 && offsetof(COLOR_PARAM, hue) == 16, "COLOR_PARAM");

/** The layout of the pictures that the callbacks get. */
enum
{
    /** Eight-bit planes Y, U and V without padding. U and V have half the width and height, rounded up. */
    QV_PICTURE_I420 = 1
};

/** Describes the picture that a DecDataCallBack gets. */
typedef struct FRAME_INFO
{
    int32_t iWidth;
    int32_t iHeight;
    int64_t llTime;     /**< In ms since 1970 UTC. */
    int32_t iType;      /**< QV_PICTURE_I420. */
    int32_t iFrameRate; /**< Frames a second; 0 while that is not known. */
} FRAME_INFO;
static_assert(sizeof(FRAME_INFO) == 24 && offsetof(FRAME_INFO, llTime) == 8 && offsetof(FRAME_INFO, iType) == 16,
              "FRAME_INFO");

/**
 * Gets every picture that is played, in the order of play, also one that is not drawn for lack of time.
 * It runs on a thread of the decoder, and play waits for it. The data is valid until it returns.
 */
typedef void (*DecDataCallBack)(const char* pData, int iSize, FRAME_INFO* pFrameInfo, void* pUser);

/** The picture that a DisplayCallBackYUV gets. */
typedef struct DISPLAY_INFO_YUV
{
    const char* pData;
    void* pUser;
    int64_t llTime; /**< In ms since 1970 UTC. */
    int32_t iSize;
    int32_t iWidth;
    int32_t iHeight;
    int32_t iType; /**< QV_PICTURE_I420. */
} DISPLAY_INFO_YUV;
static_assert(sizeof(DISPLAY_INFO_YUV) == 40 && offsetof(DISPLAY_INFO_YUV, llTime) == 16 &&
                  offsetof(DISPLAY_INFO_YUV, iSize) == 24,
              "DISPLAY_INFO_YUV");

/**
 * Gets each picture that has just been shown, as it was decoded, also when there is no window.
 * It runs on a thread of the decoder, and play waits for it. The data is valid until it returns.
 */
typedef void (*DisplayCallBackYUV)(DISPLAY_INFO_YUV* pDisplayInfo);

/** Private data that a camera has added to its stream. */
typedef struct ADDITION_INFO
{
    const unsigned char* pData;
    int64_t llTime; /**< In ms since 1970 UTC. */
    uint32_t uSize;
    uint32_t uType;
} ADDITION_INFO;
static_assert(sizeof(ADDITION_INFO) == 24 && offsetof(ADDITION_INFO, uSize) == 16, "ADDITION_INFO");

/** Is kept, and never called: the stream format carries no private data of a camera. */
typedef void (*AdditionDataCallBack)(ADDITION_INFO* pAdditionInfo, void* pUser);

/** Describes an SVAC stream, which the decoder does not support. */
typedef struct SVAC_STREAM_INFO
{
    int32_t m_VideoCodeFormat;
    int32_t m_AudioCodeFormat;
    int32_t m_StreamFormat;
    int32_t m_nRate;
    int32_t m_nOneGOPCount;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_bHasBN;
    int32_t m_bUseSvac;
    int32_t m_SvacFlag;
    int32_t m_bDecrypt;
    int32_t m_bVkek;
    int32_t m_nROINum;
    int32_t m_Auth_Result;
    int32_t m_is10bitStream;
    int32_t m_nFrequency;
    int32_t m_pRetain1;
    int32_t m_pRetain2;
    int32_t m_pRetain3;
} SVAC_STREAM_INFO;
static_assert(sizeof(SVAC_STREAM_INFO) == 76 && offsetof(SVAC_STREAM_INFO, m_pRetain1) == 64, "SVAC_STREAM_INFO");

#ifdef __cplusplus
}
#endif

#endif
