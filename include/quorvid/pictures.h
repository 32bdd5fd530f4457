/**
 * @file
 * Pictures of a recording at other times than the one that plays: thumbnails, and what a window shows while its time
 * slider is dragged. They are for players of type QV_PLAY_BACK; a live player answers QV_ERR_NO_SOURCE.
 *
 * A picture is stream data that decodes alone: the key frame at or before the time, or its whole GOP. The cloud and
 * KLS write it to the caller's buffer; one that is too small is an error. The device and Rivlet send it to the picture
 * callback, on a thread of their SDK, if one was set before the play; without one it goes to the decoder.
 *
 * A fetch waits for its source. Inside a callback of the handle's own source, QV_StopPicture and the calls that show a
 * picture answer QV_ERR_UNSUPPORTED.
 */
#ifndef QUORVID_PICTURES_H
#define QUORVID_PICTURES_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The iDatatype of a fetch. */
#define QV_FETCH_ONLY 0
#define QV_FETCH_AND_SHOW 1

/* The dwIntervalTime of a drag. */
#define QV_DRAG_BY_PICTURES 0                 /**< The picture session fetches each position's picture. */
#define QV_DRAG_BY_STREAM 1                   /**< The open stream is moved. Rivlet shows pictures only so. */
#define QV_DRAG_AS_THE_SOURCE_CAN 0xFFFFFFFFu /**< The player chooses, and writes its choice back. */

/**
 * Opens the player's one picture session, which lasts until QV_StopPicture or the stream's stop.
 *
 * @param iLoginID The cloud's login; other sources do not use it.
 * @param pParam KLS and Rivlet need a token, and the cloud and KLS need cCameraID: the record key, or the URL.
 * @return QV_OK; QV_ERR_PARAMS; QV_ERR_BUSY when a session is open; or the source's code.
 */
QV_API int QV_StartPicture(int iHandle, uint64_t iLoginID, const StartPictureParam* pParam);

/**
 * Closes the session, and ends a fetch that is waiting. In the middle of a drag, play goes on without a seek, from
 * wherever the source stands.
 *
 * @return QV_OK, or QV_ERR_NOT_PLAYING without a session.
 */
QV_API int QV_StopPicture(int iHandle, int iDatatype);

/**
 * Fetches the key frame at pSeekTime from the cloud or KLS, and writes its size to pDataSize. With QV_FETCH_AND_SHOW
 * the window shows it in place of the stream, as in a drag, until a seek or QV_StopPicture.
 */
QV_API int QV_GetPictureData(int iHandle, const GetPictureParam* pParam, char* szBuffer, unsigned int iBufferSize,
                             unsigned int* pDataSize);

/**
 * Fetches thumbnails, or drags.
 *
 * QV_FETCH_ONLY needs a buffer. The cloud and KLS give the key frame at pSeekTime. The device gives one for every
 * dwIntervalTime seconds from begin_time to end_time, of iLoginID's dwChannel; Rivlet those of that range of pUrl.
 *
 * QV_FETCH_AND_SHOW needs none. While iDrag is not 0 the window shows the key frame at pSeekTime; or, from the cloud
 * and KLS, the exact frame, if the setting FrameDrag says so or the drag level is 1 to 5 (szSecretKey[0] * 10 +
 * szSecretKey[1]). With iDrag 0 the slider is let go: play goes on from pSeekTime, paused if it was paused before, and
 * the answer is that of the seek. A stream that cannot seek refuses the drag with QV_ERR_UNSUPPORTED.
 *
 * @param pDataSize Takes the number of bytes that were fetched into a buffer. It may be null in a drag.
 */
QV_API int QV_GetPictureDataV20(int iHandle, GetPictureParamV20* pParam, char* szBuffer, unsigned int iBufferSize,
                                unsigned int* pDataSize);

#ifdef __cplusplus
}
#endif

#endif
