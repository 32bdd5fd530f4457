/**
 * @file
 * Live video, for players of type QV_PLAY_LIVE.
 *
 * A start replaces the running stream, and answers before it has connected. A start that is refused changes nothing.
 * What follows is told to the message callback:
 *
 * - on the stream's threads, QV_STATUS_STREAM_STARTED, or QV_STATUS_STREAM_FAILED with a result code when the connect
 *   fails. A KLS or Rivlet URL (QV_MODE_KLS, QV_MODE_KLS_UNCHANGED, QV_MODE_RIVLET) whose SDK tells why, as it does for
 *   a wrong login or path, a closed port, a camera that never answers, a URL that it cannot read or a refused setup,
 *   reports QV_STATUS_STREAM_ABNORMAL in its place, with the SDK's code and its reason as the text;
 * - on the decoder's, QV_STATUS_DECODE_STARTED and QV_STATUS_FIRST_PICTURE, unless the new stream goes on in the
 *   decoder and the window of the one before;
 * - QV_STATUS_STREAM_ABNORMAL, once, when the camera falls silent or the stream breaks off. The library never
 *   reconnects: that is for the host. After a break, QV_STATUS_DECODE_FINISHED follows once what was buffered has
 *   played out;
 * - QV_STATUS_STREAM_STOPPED, on the thread that stops or replaces the stream.
 *
 * Inside a callback that the handle's own source is making (a block, or a status that it causes), the starts and the
 * stop answer QV_ERR_UNSUPPORTED and change nothing.
 */
#ifndef QUORVID_LIVE_H
#define QUORVID_LIVE_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The types of QV_StartRealPlayMuticast. */
enum
{
    /** The multicast client, which is given this type and the JSON text as they are. Ours reads {"sUrl": URL}. */
    QV_MULTICAST_BY_CLIENT = 0,
    QV_MULTICAST_BY_CLIENT_TYPE_1 = 1,
    /** The device SDK: {"ZvxSDKmulticast": {"userID": login, "noChannel": channel, "enumStreamType": type}}. */
    QV_MULTICAST_BY_DEVICE = 2
};

/**
 * Shows a camera.
 *
 * QV_MODE_DEVICE and QV_MODE_ZERO_CHANNEL take LoginID and noChannel; QV_MODE_DAHUA takes noChannel and, in pUrl, the
 * login handle in decimal; QV_MODE_KLS, QV_MODE_KLS_UNCHANGED and QV_MODE_RIVLET take pUrl with its exact length.
 *
 * With hHandle 0 the stream is decoded, and waits five seconds for QV_StartPlayHandle before it is stopped.
 *
 * @return QV_OK; QV_ERR_PARAMS on a playback player or for a bad URL; QV_ERR_UNSUPPORTED for any other mode; or the
 *         code with which the mode's SDK failed to start.
 */
QV_API int QV_StartRealPlay(int iHandle, const QVRealStreamParam* pParam);

/** Shows a gateway's stream, through the KLS client. QV_ERR_PARAMS without a window, or a URL of that length. */
QV_API int QV_StartRealPlayPXG(int iHandle, const QVPxgRealStreamParam* pParam);

/**
 * Shows a stream of the MQC client.
 *
 * @param pStreamParam {"sUrl": text, "iProtocol": 0 or 1}, of iParamLen bytes.
 * @return QV_OK; QV_ERR_PARAMS without a window or for a text that is no JSON object; QV_ERR_UNSUPPORTED for another
 *         protocol; or QV_ERR_SDK_ENTRY_MISSING.
 */
QV_API int QV_StartRealPlayMQC(int iHandle, QVWindow hHandle, const char* pStreamParam, int iParamLen);

/** Shows a Kwomo camera. QV_ERR_NOT_INITIALISED before QV_InitEnv_Kwomo, and QV_ERR_PARAMS without a window. */
QV_API int QV_StartRealPlayKwomo(int iHandle, const QVKwomoRealStreamParam* pParam);

/**
 * Shows a multicast stream.
 *
 * @param muticasType A QV_MULTICAST_ value, which says what the JSON text holds.
 * @return QV_OK; QV_ERR_PARAMS for another type or without a window; or QV_ERR_SDK_ENTRY_MISSING.
 */
QV_API int QV_StartRealPlayMuticast(int iHandle, QVWindow hHandle, int muticasType, const char* muticast_stream_json);

/**
 * Stops the stream and the picture. It waits for a running callback of the source, but not for a connect in
 * progress, which is told to give up; no block or status of the stream follows its return. What the connect opened
 * is closed when the SDK's call returns. The same holds for a start that replaces the stream, for
 * QV_DestroyInstance and for QV_UnInitEnv.
 *
 * @return QV_OK, also when nothing plays; or QV_ERR_UNSUPPORTED on a playback player.
 */
QV_API int QV_StopRealPlay(int iHandle);

/**
 * Gives a window to a stream that was started without one, or a further window to any other.
 *
 * @return QV_OK; QV_ERR_NOT_PLAYING before QV_STATUS_DECODE_STARTED; QV_ERR_UNSUPPORTED while a file or an instant
 *         replay is shown; or the decoder's code for a bad window.
 */
QV_API int QV_StartPlayHandle(int iHandle, QVWindow hWnd);

#ifdef __cplusplus
}
#endif

#endif
