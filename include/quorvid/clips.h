/**
 * @file
 * Recording what a player shows, into files or to a callback. A player has one recording at a time: the storage
 * functions are the clip functions under another name.
 *
 * A clip begins with the picture on the screen, or rather with the key frame before it; with a memory block for a
 * buffer (see instant_replay.h), or with none, it begins with the data not yet shown. It goes on across seeks, and ends
 * with its own stop, the stream's stop, the next clip's start or the player's end.
 *
 * A file holds the stream as it was received: its head and an MPEG-2 program stream, which may begin and end in
 * mid-frame. With "SetConvertToMP4Format" (see configuration.h) it is an MP4 file, without a watermark. With
 * "SetRecordEncryptKey" the next clip's files are encrypted as they are written, so that none stands on the disk in
 * the clear, and QV_StartPlayFile plays them with that key once they are finished; one that its process left
 * unfinished does not play (docs/encrypted-clips.md). A clip keeps the format, the key and the output that it began
 * with.
 *
 * Two statuses say that a clip has ended itself. Its files are complete by then. They come on a thread of their own,
 * from which every call works.
 * - QV_STATUS_RECORD_FINISHED: it has reached its size.
 * - QV_STATUS_CLIP_EXCEPTION, with QV_ERR_CLIP_WRITE: a file could not be made, written, closed or encrypted, or it
 *   was removed while it was written, alone or with its folder, which is seen within a second of stream or by the
 *   stop. What was written is kept. This can also follow a stop, and QV_GetLastClipVideoFilePath then names the last
 *   file that was finished and still exists.
 */
#ifndef QUORVID_CLIPS_H
#define QUORVID_CLIPS_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Starts a clip. Its folder is created, and its file is "<area>_<camera>_<number>.mp4", whatever the format. No file is
 * ever replaced.
 *
 * At iMaxSize, save mode 1 ends the clip at that very byte. Save mode 0 goes on in a new file from the next key frame,
 * so that each file plays alone; an MP4 file just grows on.
 *
 * @return QV_OK; QV_ERR_PARAMS for an empty folder, a name that holds "/", a size below 1 or another save mode;
 *         QV_ERR_NOT_PLAYING; QV_ERR_CLIP_PATH_LONG; the system's error number (errno) when the file cannot be created;
 *         or the converter's code. A failed start leaves no file, and keeps the key for the next.
 */
QV_API int QV_StartClips(int iHandle, const QVClipsParam* pClipsParam);

/** The same, and asks a live camera for a key frame. */
QV_API int QV_StartStorage(int iHandle, const QVClipsParam* pClipsParam);

/** 1 from a clip's start until its files are complete; else 0, also for a handle without a player. */
QV_API int QV_IsClips(int iHandle);
QV_API int QV_IsStorage(int iHandle);

/** Ends the clip, in the received format with the picture on the screen. Returns when its files are complete. */
QV_API void QV_StopClips(int iHandle);
QV_API void QV_StopStorage(int iHandle);

/**
 * Gives the path of the file that was finished last, or of a running clip's first, without a terminating zero. A start
 * that is refused leaves it as it was, so it always names a file that was made. A clip whose file is removed goes back
 * to the path from before it, if that file still exists, and else to none.
 *
 * @return QV_OK; QV_ERR_NO_FILE_PATH before the first clip and while nothing plays; or QV_ERR_BUFFER_TOO_SMALL, which
 *         leaves cPath as it was.
 */
QV_API int QV_GetLastClipVideoFilePath(int iHandle, char* cPath, int iPathLen);
QV_API int QV_GetLastStorageVideoFilePath(int iHandle, char* cPath, int iPathLen);

/** Where clips go. */
typedef enum QVClipOutput
{
    QV_CLIP_TO_FILE = 0,
    QV_CLIP_TO_CALLBACK = 1
} QVClipOutput;

/** The most bytes in one call of a ClipDataCallBack. */
#define QV_CLIP_PIECE_SIZE 51200

/**
 * Sets the QVClipOutput of the clips that start from now on, until the stream's stop. A clip that runs keeps its
 * callback and user pointer, so stop it before you let go of them.
 *
 * The callback gets the head and then the stream as it was received: never converted or encrypted, and with no size
 * limit. The first calls are made inside QV_StartClips, the others on the stream's thread, and none after the clip's
 * stop. Of its own handle it may call the functions of this file, but for the two starts, and QV_DestroyInstance.
 *
 * @return QV_OK, or -1 for a handle without a player.
 */
QV_API int QV_SetDataCallBack(int iHandle, int enumDataCallBackType, ClipDataCallBack pFunc, void* pUserData);

#ifdef __cplusplus
}
#endif

#endif
