/**
 * @file
 * A player's settings and keys, and what the library says of itself. A setting takes effect with the next start.
 */
#ifndef QUORVID_CONFIGURATION_H
#define QUORVID_CONFIGURATION_H

#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** What QV_SetGeneralConfig answers when it has refused a key, and taken the others. */
#define QV_CONFIG_KEY_REFUSED (-1)

/** What a recording's URL says about seeks and speeds that its server makes. */
typedef enum QVOptimizeType
{
    QV_OPTIMIZE_SUPPORTED = 0,
    QV_OPTIMIZE_NOT_SUPPORTED = 1,
    QV_OPTIMIZE_UNKNOWN = 2
} QVOptimizeType;

/**
 * Applies a JSON object of settings. Every group and key is optional, and one of another JSON type is passed over.
 *
 *     "generalconfig":   GlobalRtspTimeout (seconds, from 1), ErrorConcealmentlevel (0 to 4), DisplayErrorRate (0 to
 *                        100), AutoRefreshPlayThreshold (from 1), WaterConfig (an object with "userWaterContent") and
 *                        WaterOpt (0 to 2), EnableKwomoMsgCallback, KwomoPlaybackSearchType (1 to 3),
 *                        SetRecordEncryptKey, SecretKeyType ("128" or "256"), SmoothSwithchMode (0 to 2), DeviceType,
 *                        and the switches SetCloudDownLoadNoHead, SetConvertToMP4Format and SetTimeCorrection
 *     "DecodeParam":     ForcedMode, RateIntervalTime (seconds); read only beside a "generalconfig" that is not empty
 *     "instance_config": instancetype 0 with fixMemory (5120 to 51200 KiB), or 1 with fixtime (6 to 30 seconds);
 *                        for live players
 *     "TakeStreamSDK":   VantorSDK.VantorSDKReconnectMode (0 to 2), Http.HttpAuthorization.{Authorization, Date},
 *                        KCVSDK.DualStream.{StreamType, PicStreamType} (0 to 3),
 *                        KLSClient.PictureParam.{username, password}
 *
 * ErrorConcealmentlevel, DisplayErrorRate, AutoRefreshPlayThreshold, WaterOpt and ForcedMode are checked and handed to
 * the decoder, which makes no use of them.
 *
 * A WaterConfig burns texts into the pictures of the device, Rivlet, Kwomo, HTTP and cloud streams, and into their
 * clips in the received format. It takes effect at once; in an ordinary container such as MPEG-TS, with the next start.
 * One without texts clears the watermark, and one with a member of another type or with more than 409 texts times
 * offsets leaves it as it is. Both answer QV_CONFIG_KEY_REFUSED.
 *
 *     userWaterContent   an array of texts, one below the other
 *     waterOffset        an array of {OffsetX, OffsetY}, in thousandths of the picture: the texts stand at each
 *     autoAdaptLineCols  from 0: with a colour, the texts are repeated across the picture, lineSpace and columnSpace
 *                        further apart; waterOffset may then be left out
 *     waterFontWidth, waterFontHeight   in pixels of a picture of 704 by 576
 *     waterFontColor {colorR, colorG, colorB}, waterTransparent (percent), waterRotateAngle (degrees)
 *
 * @param lenth The text's exact length.
 * @return QV_OK; QV_CONFIG_KEY_REFUSED; or QV_ERR_PARAMS, with nothing changed, for a text that is no JSON object.
 */
QV_API int QV_SetGeneralConfig(int iHandle, const char* GeneralConfig_json, int lenth);

/** Sets the token, of ulen bytes, that later starts show to the streaming servers. A length of 0 clears it. */
QV_API int QV_SetTokenParams(int iHandle, const char* usrmsg, unsigned int ulen);

/** Has the decoder buffer up to six pictures against jitter. ePerfor is not used. */
QV_API void QV_SetNetWorkPerfor(int iHandle, int ePerfor);

/** Sets how many pictures the decoder may buffer against jitter: -1 to 45. Any other value means six. */
QV_API void QV_SetNetWorkPerfor_V20(int iHandle, int iPerfor);

/** Hands the decoder a delay of at most 10000 ms, which it makes no use of: live pictures are shown at once. */
QV_API int QV_SetDelayPlayTime(int iHandle, unsigned int nMillisecond);

/** 1 asks for decoding on the GPU, which the start answers with QV_STATUS_SOFTWARE_DECODING. */
QV_API int QV_SetDecodeGPU(int iHandle, int bGPU);

/**
 * Sets how many threads decode a recording, or a live stream that has fallen behind: from 1, and 4 at first.
 * A part of a recording's GOP that is decoded at once, the way to a seek's picture, a step back, a pass of backward
 * play or a picture shown alone, takes at least 8 on a machine with as many cores, and all the cores of a smaller one.
 */
QV_API int QV_SetDecodeThreadNum(int iHandle, unsigned int nThreads);

/** Sets the font file of the texts that are drawn on the picture. */
QV_API int QV_SetConfigFontPath(int iHandle, const char* pFontPath);

/** Names a graphics device to the decoders of all players, which use none. Answers QV_OK, or -1 for a bad handle. */
QV_API int QV_SetDeviceSource(int iHandle, int iGpuDeviceSourceMode);

/**
 * Asks the source for its packet-loss rate. It waits for no start or stop, so any callback may call it.
 *
 * @return QV_OK, or the source's code; -1 from a live player that has no stream.
 */
QV_API int QV_GetLossRate(int iHandle, double* fLossRate, int iLossRateDisplay);

/**
 * Splits a result. A QVResultCode has type 5 and is its own code; of a smaller number, the upper 16 bits are the type
 * and the lower 16 the code. Writes nothing for a bad handle or a null pointer.
 */
QV_API void QV_DecodeErrorCode(int iHandle, int iResult, int* pErrType, int* pErrCode);

/*
 * Signed streams. These three answer QV_ERR_INVALID_HANDLE also before QV_InitEnv.
 */

/**
 * Keeps the certificate and the revocation list for later starts, and hands them to the decoder.
 *
 * @return QV_ERR_PARAMS for a negative size, or a size without data; else the decoder's answer, which is a refusal:
 *         it checks no signatures.
 */
QV_API int QV_SetInitVerifySignatureParams(int iHandle, const VerifySignatureParam* pParam);

/** Gives the running stream a key, in Base64. A live stream takes its first key only. */
QV_API int QV_SetInsertAVKEYBase64Ex(int iHandle, const char* strVkekValue, const char* strVkekVersion,
                                     const char* strGBID);

/** Asks the decoder about an SVAC stream. On a refusal the record is left as it is. */
QV_API int QV_GetSvacStreamInfo(int iHandle, SVAC_STREAM_INFO* stQVSvacStreamInfo);

/*
 * These need neither a player nor the environment.
 */

/**
 * Reads the "/mark/" block of a recording's URL.
 *
 * @param iUrlLen The URL's exact length.
 * @param OptimizeType Gets a QVOptimizeType.
 * @return QV_OK; or QV_ERR_PARAMS, also for a block that is not Base64.
 */
QV_API int QV_OptimizeCapability(const char* pUrl, int iUrlLen, int* OptimizeType);

/**
 * Gives the library's version, which is empty before the first QV_InitEnv, and its capability bits. The version is
 * written with its terminating zero.
 *
 * The capability is always 7, the bits 1, 2 and 4 together: a host that checks for one of them finds it set.
 *
 * @return QV_OK; or QV_ERR_BUFFER_TOO_SMALL, with only the capability written, unless ilen exceeds the text's length.
 */
QV_API int QV_GetVersionInfo(char* pVersion, int ilen, int* pCapability);

/** Answers QV_ERR_UNSUPPORTED: the picture follows its window's size by itself. */
QV_API int QV_WndResolutionChange(int iHandle, int iweight, int iheight);
/** Answers QV_ERR_UNSUPPORTED. */
QV_API int QV_SetDisplayEngine(int iHandle, unsigned int nDisplayEngine);
/** Answers QV_ERR_UNSUPPORTED, and writes nothing. */
QV_API int QV_GetDisplayEngine(int iHandle, unsigned int* nDisplayEngine);
/** Answers QV_ERR_UNSUPPORTED. */
QV_API int QV_SetDecodeEngine(int iHandle, int iDecodeEngine);

#ifdef __cplusplus
}
#endif

#endif
