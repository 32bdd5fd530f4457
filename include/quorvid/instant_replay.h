/**
 * @file
 * Replaying the last seconds of a live view, playing local files, and the buffers behind a player.
 *
 * From its first start on, a player keeps the newest part of its stream: by default a time window of 30 seconds, as far
 * as 20 MiB hold them, in a file without a name; or else a memory block. Instant replays are made of it, clips begin
 * with it, and a recording without the pool steps backward through it.
 *
 * While a replay or a file plays, pause, speed and steps (control.h) act on it, as do the calls for regions, sound,
 * graphs, enhancement, panorama views and snapshots. It has its own settings for those, apart from the stream's. A live
 * player steps only in a replay. The decoder's callbacks and fisheye views stay with the stream.
 *
 * These statuses come on a thread of the file player, from which every call works: QV_STATUS_FIRST_PICTURE;
 * QV_STATUS_FILE_FINISHED, a second after each end; QV_STATUS_NEED_KEY; and QV_STATUS_DECODE_EXCEPTION for a damaged
 * file. The starts and stops answer QV_ERR_UNSUPPORTED inside a callback of the handle's source.
 */
#ifndef QUORVID_INSTANT_REPLAY_H
#define QUORVID_INSTANT_REPLAY_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Instant replay */

/**
 * Shows what is buffered in the live view's window, in place of an earlier replay or a local file. With bAgain it
 * repeats; else its last picture stays. The stream, its buffer and its clip go on meanwhile.
 *
 * @return QV_OK; QV_ERR_UNSUPPORTED for a playback player, or with instant replay switched off; or why it could not be
 *         written (QV_ERR_NO_INSTANT_DATA, or the system's error number) or played. After such a failure too, the live
 *         picture comes back only with QV_StopInstant.
 */
QV_API int QV_StartInstant(int iHandle, int bAgain);

/** Ends the replay. The live picture goes on with the next key frame. QV_ERR_NOT_PLAYING without a replay. */
QV_API int QV_StopInstant(int iHandle);

/**
 * Saves the running replay as "<area>_<condition>_<tag>_<number>.mp4", in the format of a clip but never encrypted.
 * The folder is created. The path is written to sLastPath without a terminating zero. A failure leaves no file.
 *
 * @return QV_OK; QV_ERR_PARAMS for an empty folder, or a name that holds one of \ / : * ? " < > |; QV_ERR_NOT_PLAYING;
 *         QV_ERR_UNSUPPORTED without a replay; QV_ERR_BUFFER_TOO_SMALL; or the system's or the converter's code.
 */
QV_API int QV_DownLoadFile(int iHandle, const QVDownLoadFileParam* pDownLoadParam, char* sLastPath, int iLen);

/* Local files */

/**
 * Plays a clip, a download, or a file of an ordinary container with H.264 or H.265, in place of an earlier file or a
 * replay. A stream that is open goes on in its own window. pszLastPath is read to its terminator, and is never taken
 * for a URL; iLen must be above 0. pszSecretKey, which may be null, is that of an encrypted clip. With bAgain the file
 * repeats.
 *
 * @return QV_OK; the system's error number when the file cannot be opened; QV_ERR_PARAMS for one of less than 40 bytes;
 *         or the decoder's code. A failed start is ended with QV_StopPlayFile too.
 */
QV_API int QV_StartPlayFile(int iHandle, QVWindow hWnd, const char* pszLastPath, int iLen, const char* pszSecretKey,
                            int bAgain);

/** QV_ERR_NOT_PLAYING without a file. */
QV_API int QV_StopPlayFile(int iHandle);

/* Positions in a replay or a file, in ms from its first frame. The three queries answer -1 for a handle without a
 * player. */

/** The first frame's, which is 0. */
QV_API int QV_GetInstantBegTime(int iHandle);

/** The last frame's; -1 while neither plays. */
QV_API int QV_GetInstantEndTime(int iHandle);

/** The shown frame's; -1 while neither plays. */
QV_API int QV_GetInstantPlayedTime(int iHandle);

/** Goes to the last frame at or before uTime, which a pause shows and holds. Answers 1, or 0 when it is refused. */
QV_API int QV_SetInstantPlayedTime(int iHandle, unsigned int uTime);

/* The buffers */

/**
 * Switches instant replay on (1) or off (any other value). A player that starts with it off makes no buffer.
 * iInstantType is the player's QVPlayType: the other one is QV_ERR_PARAMS.
 */
QV_API int QV_SetInstantEnable(int iHandle, int iInstantType, int isEnable);

#define QV_INSTANT_MIN_KILOBYTES 5120
#define QV_INSTANT_MAX_KILOBYTES 51200

/**
 * Gives a live player a memory block of so many KiB, within the two limits, in place of its buffer. What was buffered
 * is dropped, and a clip goes on. "instance_config" (see configuration.h) also sets a time window.
 */
QV_API void QV_SetInstantBufferSize(int iHandle, int iBufferSize);

/**
 * Chooses how the next recording is buffered: through the pool, with the flow control's rule set 0 (the default), 1 or
 * 2; or with -1 straight to the decoder. iSpeed is not used.
 */
QV_API int QV_SetStreamLimitSpeed(int iHandle, int iMode, int iSpeed);

/** Sets the buffer size that the play-quality report names: 1 byte to 20 MiB, and 5 MiB for any other value. */
QV_API int QV_SetStreamBufferSize(int iHandle, int iSize);

/**
 * Sets the folder for the buffers' files, as iLen bytes, before the first start. An empty one, and one that cannot be
 * created, means $TMPDIR. Each file takes all of its room when it is made: 200 MiB for a recording, 20 MiB for a live
 * view's instant buffer. Where that room is missing, the player does without the file (see docs/playback.md).
 */
QV_API int QV_SetStreamBufferPath(int iHandle, const char* pFilePath, int iLen);

#ifdef __cplusplus
}
#endif

#endif
