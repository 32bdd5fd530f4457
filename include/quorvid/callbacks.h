/**
 * @file
 * The host's callbacks. Null clears one.
 *
 * Each setter, null or not, is a safe point: it returns once no call of the callback that it replaces is under way on
 * another thread, and that callback is not called again. From then on the host may free what its user pointer points
 * to. Inside that very callback the setter does not wait for the call that it is made in, so the host frees what that
 * call uses once it has returned. QV_SetLQMDataCallBack is the same.
 *
 * A setter waits for the host's own code alone, never for a camera, a server or the disk, so a UI thread may call it;
 * but not while it holds a lock that the callback takes, or while the callback waits for that thread. Where its wait
 * could never end, since a call that it would wait for waits for the very callback that the setter is made in (as
 * when the callbacks of two handles clear each other's at once), it changes nothing, and answers QV_ERR_UNSUPPORTED.
 *
 * QV_SetMsgInfoCallBack cannot answer. Where it meets such a circle it makes its change all the same, so that the
 * callback it replaces is not called again, but returns without waiting for the calls of that callback that are under
 * way on other threads. Only a setter made inside a callback can meet a circle; one made on a thread of the host
 * outside every callback always returns at the safe point. So a host changes another handle's status callback, and
 * frees what the old one used, on such a thread; inside a callback, it frees nothing that a status callback of
 * another thread may be using.
 */
#ifndef QUORVID_CALLBACKS_H
#define QUORVID_CALLBACKS_H

#include "quorvid/effect_types.h"
#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Sets who is told the player's statuses, on the thread where each arises. Does nothing for a bad handle. Inside a
 * callback it may return before calls of the old callback on other threads have ended (above).
 */
QV_API void QV_SetMsgInfoCallBack(int iHandle, MsgInfoCallBack pFunc, void* pUserData);

/**
 * Sets who gets every block of the stream before it is decoded, one at a time on the source's thread. The head and the
 * data blocks, joined, are a file that common players read.
 *
 * @return QV_OK; QV_ERR_NOT_PLAYING while the player does play, so set or clear it when stopped; or
 *         QV_ERR_UNSUPPORTED (above).
 */
QV_API int QV_SetStreamDataCallBack(int iHandle, StreamDataCallBack pFunc, void* pUserData);

/**
 * Sets who gets fetched pictures in place of the decoder, on the picture source's thread.
 *
 * @return QV_OK; QV_ERR_NOT_PLAYING while the player does play, so set or clear it when stopped; or
 *         QV_ERR_UNSUPPORTED (above).
 */
QV_API int QV_SetPictureDataCallBack(int iHandle, PictureDataCallBack pFunc, void* pUserData);

/*
 * The callbacks below belong to the decoder of the present stream's QVDeviceType, and outlive its stops and starts.
 * They run on the threads that play, which a stop waits for: they may ask about their handle and destroy it, while
 * a start, stop, seek, turn or step answers QV_ERR_UNSUPPORTED. The setters answer QV_OK, the decoder's code, or
 * QV_ERR_UNSUPPORTED (above).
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
