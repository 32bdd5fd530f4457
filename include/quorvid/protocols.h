/**
 * @file
 * The starts of a gateway's and an MQC server's recordings, and of Dahua streams from a JSON text.
 *
 * Each replaces what the player shows, and answers before the source has connected. A failure follows as
 * QV_STATUS_STREAM_FAILED on the source's thread. QV_StopPlayBack stops a recording.
 */
#ifndef QUORVID_PROTOCOLS_H
#define QUORVID_PROTOCOLS_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Plays a recording through a gateway. It needs a window, and its two times are taken to be in the zone +08:00. A begin
 * time that names no instant (see requests.h) is QV_ERR_PARAMS.
 */
QV_API int QV_StartPlayBackPXG(int iHandle, const QVPxgBackStreamParam* pParam);

/**
 * Plays a recording over MQC. pStreamParam is {"sUrl": URL, "iProtocol": 0 or 1}, of iParamLen bytes. The stream comes
 * in real time, and neither a good start nor its end is reported. Seeks and backward play answer QV_ERR_UNSUPPORTED.
 */
QV_API int QV_StartPlayBackMQC(int iHandle, QVWindow hHandle, const char* pStreamParam, int iParamLen);

/**
 * Starts a Dahua stream, live or recorded as the player is. The text, of `lenth` bytes, is {"DaHuaSDK": {...}} with
 *
 * - "LoginID": the login handle of the Dahua SDK as a decimal text. It must be there.
 * - "iPlayType": if given, the player's own.
 * - "hHandle": the window as a decimal text.
 * - "noChannel", "enumStreamType", "enumProtocolType": numbers.
 * - "pBeginTime", "pEndTime", "SecretKey", "SecretKeyType": texts.
 * - "bReverse", "IsClearDecoderBuffer", "IsCheckDecoderFinish": booleans.
 * - "bIsStreamCallBack": true starts it as QV_StartStream does.
 *
 * It answers as that start does, and QV_ERR_PARAMS for a text that is too long for its field. An empty key, key type
 * or time of a recording makes it answer -1, and the start is made all the same.
 */
QV_API int QV_StartPlayGeneral(int iHandle, const char* GeneralConfig_json, int lenth);

#ifdef __cplusplus
}
#endif

#endif
