/**
 * @file
 * Recorded video, for players of type QV_PLAY_BACK, and streams that are not shown. control.h steers a playback.
 *
 * A start replaces the running stream, and answers before it has connected. A start that is refused changes nothing.
 * What follows is told to the message callback:
 *
 * - on the source's threads, QV_STATUS_STREAM_STARTED, or QV_STATUS_STREAM_FAILED with a result code when the
 *   connect fails. They come again whenever the player takes the stream anew, for a seek or after a turn. A Kwomo
 *   recording whose access token is refused, or whose search the SDK reports as failed, reports
 *   QV_STATUS_STREAM_ABNORMAL in place of the failure; a search that the SDK refuses to begin fails after 10 s with
 *   0x0E4907E5;
 * - QV_STATUS_STREAM_FINISHED when the source has ended, which is often long before the last picture, or
 *   QV_STATUS_STREAM_ABNORMAL when it breaks off. What is buffered plays out in both cases;
 * - on the decoder's thread, QV_STATUS_DECODE_FINISHED after the last picture.
 *
 * Inside a callback that the handle's own source or flow control is making (a block, or a status such as
 * QV_STATUS_STREAM_FINISHED), the starts and the stops answer QV_ERR_UNSUPPORTED and change nothing. From
 * QV_STATUS_DECODE_FINISHED they work.
 */
#ifndef QUORVID_PLAYBACK_H
#define QUORVID_PLAYBACK_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Plays a recording from the source that eStreamMode names.
 *
 * QV_MODE_DEVICE takes LoginID and noChannel. QV_MODE_DEVICE_URL takes LoginID and pUrl; QV_MODE_DAHUA takes noChannel
 * and, in pUrl, the login handle in decimal. The other modes take pUrl: QV_MODE_HTTP, QV_MODE_KLS and QV_MODE_RIVLET
 * with its exact length.
 *
 * The range is given by pBeginTime and pEndTime, as "20240101T080000Z" (UTC) or "2024-01-01T08:00:00.000+08:00", and
 * the first picture is that of the begin time. Without them stBeginTime and stEndTime count, as UTC, and play begins at
 * the key frame before. For all sources but the device, ask in the zone that the stream carries. QV_MODE_HTTP and
 * QV_MODE_DEVICE_URL play to the end of their file, whatever the end time, and cannot start backward.
 *
 * With IsClearDecoderBuffer 0 the recording follows what is still buffered, if it runs the same way; what the buffer
 * holds of the range is not fetched again. The speed and a pause carry over from the stream before.
 *
 * @return QV_OK; QV_ERR_PARAMS on a live player, for a bad URL or begin time, an eMethod other than 0 or an unknown
 *         mode; QV_ERR_UNSUPPORTED for a mode that has a start of its own, or a source that cannot play backward; or
 *         the code with which the mode's SDK failed to start.
 */
QV_API int QV_StartPlayBackEx(int iHandle, const QVBackStreamParam* pParam);

/**
 * The older form of QV_StartPlayBackEx, for a KLS server alone: QV_MODE_KLS, or QV_MODE_NO_DECODE, which needs no
 * window.
 *
 * It fetches the whole range, whatever is still buffered, and the first picture is that of the begin time also when
 * the range is given by stBeginTime and stEndTime.
 *
 * @return QV_OK; QV_ERR_PARAMS for a bad URL or begin time, or QV_MODE_KLS without a window; QV_ERR_UNSUPPORTED on a
 *         live player, for any other mode, or for a source that cannot play backward.
 */
QV_API int QV_StartPlayBack(int iHandle, const QVPlayBackParam* pParam);

/**
 * Ends the playback. QV_STATUS_STREAM_STOPPED comes on this thread before the call returns, and no picture after it.
 *
 * @return QV_OK; QV_ERR_NOT_PLAYING, with QV_STATUS_STREAM_STOP_FAILED, when no stream is open; QV_ERR_UNSUPPORTED on
 *         a live player.
 */
QV_API int QV_StopPlayBack(int iHandle);

/**
 * Hands a stream to the stream-data callback, and draws nothing.
 *
 * A live player takes QV_MODE_DEVICE, QV_MODE_KLS, QV_MODE_RIVLET and QV_MODE_DAHUA; a playback player also
 * QV_MODE_HTTP and QV_MODE_DEVICE_URL. For a recording in QV_MODE_DEVICE, pUrl stands in the place of byID. A playback
 * player that has been started so uses no buffer pool for its later recordings, unless "IsOpenStreamControl" is set.
 *
 * @return QV_OK; QV_ERR_PARAMS for a missing URL or a bad begin time; QV_ERR_UNSUPPORTED for any other mode; or the
 *         code with which the mode's SDK failed to start.
 */
QV_API int QV_StartStream(int iHandle, const QVStreamParam* pParam);

/** Ends the source of any stream, with QV_STATUS_STREAM_STOPPED. What a playback has buffered still plays out. */
QV_API int QV_StopStream(int iHandle);

#ifdef __cplusplus
}
#endif

#endif
