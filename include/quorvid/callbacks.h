/**
 * @file
 * The host's callbacks. Null clears one; a call of the old one that is under way is not waited for.
 */
#ifndef QUORVID_CALLBACKS_H
#define QUORVID_CALLBACKS_H

#include "quorvid/effect_types.h"
#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Sets who is told the player's statuses, on the thread where each arises. Does nothing for a bad handle. */
QV_API void QV_SetMsgInfoCallBack(int iHandle, MsgInfoCallBack pFunc, void* pUserData);

/**
 * Sets who gets every block of the stream before it is decoded, one at a time on the source's thread. The head and the
 * data blocks, joined, are a file that common players read.
 *
 * @return QV_OK, or QV_ERR_NOT_PLAYING while the player does play: set it before the start.
 */
QV_API int QV_SetStreamDataCallBack(int iHandle, StreamDataCallBack pFunc, void* pUserData);

/**
 * Sets who gets fetched pictures in place of the decoder, on the picture source's thread.
 *
 * @return QV_OK, or QV_ERR_NOT_PLAYING while the player does play: set it before the start.
 */
QV_API int QV_SetPictureDataCallBack(int iHandle, PictureDataCallBack pFunc, void* pUserData);

/*
 * The callbacks below belong to the decoder of the present stream's QVDeviceType, and outlive its stops and starts.
 * They run on the threads that play, which a stop waits for: they may ask about their handle and destroy it, while
 * a start, stop, seek, turn or step answers QV_ERR_UNSUPPORTED. The setters answer QV_OK or the decoder's code.
 */

/** Sets who gets every decoded picture. */
QV_API int QV_SetDecDataCallBack(int iHandle, DecDataCallBack decDataCallBack, void* pUserData);

/** Sets who gets every picture that has been shown. */
QV_API int QV_SetDisplayCallBackYUV(int iHandle, DisplayCallBackYUV displayCallBack, int bTrue, void* pUserData);

/** Sets who gets a camera's private data of type iSyncType. */
QV_API int QV_SetAdditionDataCallBack(int iHandle, int iSyncType, AdditionDataCallBack additionDataCallBack,
                                      void* pUserData);

/**
 * Sets who is told the level of the stream's sound, whether or not that is open, also while playing. nMode is how many
 * ms of sound make one report, up to QV_LEVEL_INTERVAL_MAX; 0 reports every frame. nReserved is not read.
 */
QV_API int QV_RegisterAudioDataVolumeCallBack(int iHandle, AudioDataVolumeCallBack audioCallBack, void* pUser,
                                              uint32_t nMode, void* nReserved);

/** Asks the decoder to load an analysis plug-in, which it refuses as not supported. */
QV_API int QV_SetIVSDataCallBack(int iHandle, const char* pDllPath, uint8_t bSet);

#ifdef __cplusplus
}
#endif

#endif
