/**
 * @file
 * Recordings in cloud storage and in the Kwomo consumer cloud.
 *
 * The starts need a player of type QV_PLAY_BACK, replace what it plays, and answer before the source has connected.
 * QV_STATUS_STREAM_STARTED or QV_STATUS_STREAM_FAILED follows on the source's thread, then the blocks, and at the end
 * QV_STATUS_STREAM_FINISHED and QV_STATUS_DECODE_FINISHED.
 */
#ifndef QUORVID_CLOUD_H
#define QUORVID_CLOUD_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Logs in to cloud storage, and writes the login for QVBackCloudParam to `ploginID`. It lasts until QV_LogOutDevice or
 * QV_UnInitEnv. A refused login answers QV_ERR_CLOUD_OTHER, and a missing SDK QV_ERR_SDK_ENTRY_MISSING.
 */
QV_API int QV_LoginDevice(const QVLoginParam* pParam, int64_t* ploginID);

/** Ends a login. Before the first login it answers QV_ERR_CLOUD_NO_LOGIN_ENTRY. */
QV_API int QV_LogOutDevice(int64_t iLoginID);

/**
 * Plays or downloads a recording in cloud storage.
 *
 * With eStreamMode 0, cInfoID is the recording's key, to which "?seekTime=" and a time may be added; iDStreamType is
 * the play mode, so a backward start gives QV_PLAY_MODE_BACKWARD as well as bReverse. With bRecord and no times the
 * whole recording goes to the stream-data callback, and no pause holds it. With any other eStreamMode, cInfoID is a
 * KLS URL.
 *
 * QV_ERR_PARAMS for an iLen that is not cInfoID's length, a key of more than 1023 bytes or a malformed begin time,
 * and QV_ERR_UNSUPPORTED for a backward start that cannot be served. What was playing then goes on.
 */
QV_API int QV_StartCloudPlayBack(int iHandle, const QVBackCloudParam* pParam);

/**
 * Stops it, and reports QV_STATUS_STREAM_STOPPED before it returns. Without an open stream it reports
 * QV_STATUS_STREAM_STOP_FAILED and answers QV_ERR_NOT_PLAYING.
 */
QV_API int QV_StopCloudBack(int iHandle);

/**
 * Gives the Kwomo SDK the access token for later starts of all players. `ulen` is only logged.
 * QV_ERR_KWOMO_NOT_LOADED before QV_InitEnv_Kwomo.
 */
QV_API int QV_SetTokenParamsKwomo(int iHandle, const char* pToken, unsigned int ulen);

/**
 * Plays a Kwomo recording, forward only; QV_StopPlayBack stops it. The times are written as
 * "2024-01-01T08:00:00.000+08:00". Without a window the stream only goes to the stream-data callback. A search that
 * finds nothing is reported as QV_STATUS_STREAM_ABNORMAL. Of the record, the fields up to szEndTime are read. A begin
 * time in another form, or one that names no instant (see requests.h), is QV_ERR_PARAMS.
 */
QV_API int QV_StartPlayBackKwomo(int iHandle, const KwomoPlayBackParam* pParam);

/**
 * The same with the whole record. iKwomoPlaybackSearchType, unless it is 0, replaces the player's setting: 3 searches
 * the cloud, 4 plays stRecordInfo without a search, and others search the device. The last two arguments are not used.
 */
QV_API int QV_StartPlayBackKwomoEx(int iHandle, const KwomoPlayBackParam* pParam, int64_t llReserved, int iReserved);

#ifdef __cplusplus
}
#endif

#endif
