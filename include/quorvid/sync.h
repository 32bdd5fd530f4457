/**
 * @file
 * Sync groups: recordings that play in step. Who is ahead waits, and who is behind catches up; a member that has ended
 * or stays silent does not hold the others for good. One that waits long gets QV_STATUS_SYNC_WAITING, and then
 * QV_STATUS_SYNC_RESUMED.
 *
 * The QV_Sync_ functions take a group in place of a handle, and do for each member what the function of the same name
 * does for one player. Each member carries out its commands in order on a thread of its own, so a seek, a change of
 * mode, a fetch and a step answer QV_OK. A member that refuses one goes on as it was, and tells its message callback on
 * that thread: QV_STATUS_SYNC_SEEK_FAILED, _MODE_FAILED, _PICTURE_FAILED or _STEP_FAILED, with the code. Every call
 * works from that callback.
 */
#ifndef QUORVID_SYNC_H
#define QUORVID_SYNC_H

#include "quorvid/types.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/** The groups are numbered from 0 to one less than this. */
#define QV_SYNC_GROUPS 4

/** The one nSyncConfigType that reaches the decoder, which only accepts it. */
#define QV_SYNC_CONFIG_DECODER 1

/**
 * Puts a playing recording into a group, until QV_QuitSyncGroup, its stop or its destruction. A member of another group
 * stays in that one.
 *
 * @return QV_OK; QV_ERR_PARAMS for the group; QV_ERR_UNSUPPORTED for a live player or a Dahua stream; or
 *         QV_ERR_NOT_PLAYING.
 */
QV_API int QV_AddToSyncGroup(int iHandle, int iGroupIndex);

/** The same. With bSync the player first takes over the group's speed, pause and frame mode. */
QV_API int QV_AddToSyncGroupEx(int iHandle, int iGroupIndex, bool bSync);

/** Leaves the group. Commands that have not begun are dropped, and a running one is waited for. */
QV_API int QV_QuitSyncGroup(int iHandle);

/** 1 or 0; for a bad handle, its code. */
QV_API int QV_IsInSyncGroup(int iHandle);

/** A zone that the decoder keeps for a playing recording. It has no effect, since every frame carries its own. */
QV_API int QV_SetSupplementaryTimeZone(int iHandle, int iTimeZone);
QV_API int QV_GetSupplementaryTimeZone(int iHandle, int* pTimeZone);

/** A paused group shows the new time in every window, and stays paused. */
QV_API int QV_Sync_SeekByTime_V40(int iGroupIndex, const SeekTimeParam* pParam);

/** It also ends the group's pause and frame mode. */
QV_API int QV_Sync_ChangeModeV20(int iGroupIndex, const ChangeParamV20* pParam);

/**
 * Drags all members, each with its own picture session, with iDatatype QV_FETCH_AND_SHOW. The three last arguments are
 * not used, so QV_FETCH_ONLY is QV_ERR_PARAMS; with any other iDatatype each member fetches a thumbnail for itself and
 * shows nothing.
 */
QV_API int QV_Sync_GetPictureDataV20(int iGroupIndex, const GetPictureParamV20* pParam, char* szBuffer,
                                     unsigned int iBufferSize, unsigned int* pDataSize);

/** It waits for the commands before it and for the step, each time for at most three seconds a member. */
QV_API int QV_Sync_FrameEx(int iGroupIndex, bool bReverse, int iState, int iMode);

/** It waits for the commands before it in the same way, and brings the members to one time. */
QV_API int QV_Sync_Pause(int iGroupIndex, bool bPause);

/**
 * In pause the members keep their speed.
 *
 * @return The change of speed, which is no code; or QV_ERR_PARAMS.
 */
QV_API int QV_Sync_SetSpeed_V20(int iGroupIndex, int speed, int iDecodeType, int iThrowFrame);

/** Types other than QV_SYNC_CONFIG_DECODER are passed over. */
QV_API int QV_SetSyncPlayConfig(int iGroupIndex, int nSyncConfigType, bool bTrue);

#ifdef __cplusplus
}
#endif

#endif
