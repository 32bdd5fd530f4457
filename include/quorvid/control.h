/**
 * @file
 * Steering a playback: pause, speed, steps, seeks and turns; and what the player tells of its state.
 *
 * A call that is refused changes nothing, and what was playing goes on; only the decode type of a speed call is set
 * before the speed is checked. Turns and steps answer QV_ERR_UNSUPPORTED on a live player, and seeks
 * QV_ERR_NO_SOURCE. Seeks, turns and steps answer QV_ERR_UNSUPPORTED inside a callback that the handle's own source or
 * flow control is making (a block, or a status such as QV_STATUS_STREAM_FINISHED); from QV_STATUS_DECODE_FINISHED
 * they work. Until the decoder has started, a step answers QV_ERR_NOT_PLAYING first. A live player has a speed and
 * steps only during an instant replay or a local file; else its speed calls answer QV_ERR_NO_DECODER, and QV_Pause the
 * decoder's 0x0E480002, since there is no recording to hold. QV_ReversePlay turns a live player's decoder too.
 *
 * The player buffers a recording in a file, and serves turns and steps from there without a jump. A seek, and a turn
 * that the buffer cannot serve, takes the stream anew and lands on a whole second. That needs the range which the start
 * was given, and backward a source that can run backward; else the answer is QV_ERR_UNSUPPORTED. Time texts are read in
 * the zone of the start's begin time, whatever zone they name.
 */
#ifndef QUORVID_CONTROL_H
#define QUORVID_CONTROL_H

#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pause and speed. Speed n is 2^n times the normal one, from QV_SPEED_MIN to QV_SPEED_MAX; from 5 on, a server or the
 * buffer may send key frames only. It outlives seeks and turns. In pause it cannot be changed: that answers
 * QV_ERR_BUSY. */

/** Holds the picture, or with 0 lets it go on. With no recording or file to hold, it answers the decoder's code. A
 * source that refuses to go on is asked again; one that never does is told as QV_STATUS_STREAM_FAILED with its code,
 * once, and what came before plays out to QV_STATUS_DECODE_FINISHED. The same holds for every way back to play. */
QV_API int QV_Pause(int iHandle, int bPause);

/** Halves the speed, down to QV_SPEED_MIN. QV_ERR_NOT_PLAYING before QV_STATUS_DECODE_STARTED. */
QV_API int QV_Slow(int iHandle);

/** Doubles the speed, up to speed 6. QV_ERR_NOT_PLAYING before QV_STATUS_DECODE_STARTED. */
QV_API int QV_Fast(int iHandle);

/** Ends pause and frame mode, and plays at normal speed. A live player has nothing to do, and answers QV_OK. */
QV_API int QV_Normal(int iHandle);

/**
 * Sets the speed, and with it the decode type (a QV_DECODE_ value, or -1 to keep it). iThrowFrame must be -1 or more;
 * the decoder itself chooses what to drop. pActualSpeed, unless null, gets the speed that took effect, and 0 when
 * nothing changed. QV_ERR_NOT_PLAYING before QV_STATUS_DECODE_STARTED. The decode type is set before the speed is
 * checked: a speed out of range answers QV_ERR_PARAMS with the new type in force, and a live player, whose answer is
 * QV_ERR_NO_DECODER, takes the type all the same.
 */
QV_API int QV_SetSpeed_V30(int iHandle, int speed, int iDecodeType, int iThrowFrame, int* pActualSpeed);

/** The same, but answers that speed in place of a code: 0 also when it is refused, or the handle has no player. */
QV_API int QV_SetSpeed_V20(int iHandle, int speed, int iDecodeType, int iThrowFrame);

/** Sets the speed alone. Answers it, 0 when it is refused or unchanged, or the code of a handle without a player. */
QV_API int QV_SetSpeed(int iHandle, int speed);

/** Gives the speed. QV_ERR_NOT_PLAYING leaves *pSpeed as it was. */
QV_API int QV_GetPlaySpeed(int iHandle, int* pSpeed);

/* Steps */

/** The iState of QV_FrameEx. */
typedef enum QVFrameState
{
    QV_FRAME_LEAVE = 0,
    QV_FRAME_STEP = 1
} QVFrameState;

/** The iMode of QV_FrameEx: which way play goes on after frame mode. 1 means the same as 0. */
typedef enum QVFrameExit
{
    QV_FRAME_EXIT_AS_BEFORE = 0,
    QV_FRAME_EXIT_FORWARD = 2,
    QV_FRAME_EXIT_BACKWARD = 3
} QVFrameExit;

/**
 * Enters frame mode and moves by one frame: backward if bReverse is 1. It returns once that frame shows, or once the
 * step has found no picture to show: at the edge of the range, or where the next frames have not come yet. Then the
 * picture stays, and the answer is QV_OK all the same. In frame mode the ends are told as the QV_STATUS_STEP_ values.
 */
QV_API int QV_Frame(int iHandle, int bReverse);

/** With QV_FRAME_STEP it is QV_Frame. With QV_FRAME_LEAVE play goes on, at the speed from before the steps. */
QV_API int QV_FrameEx(int iHandle, int bReverse, int iState, int iMode);

/* Seeks and turns. They answer QV_ERR_NOT_PLAYING while no stream is open. */

/**
 * Goes to the first frame of the second pBeginTime, and keeps the direction and the speed. In pause or in frame mode it
 * shows that frame and holds it. QV_STATUS_SEEK_RENDERED tells when it shows.
 *
 * A time before the range plays from its begin. One past it ends the playback and answers QV_OK. One that leaves less
 * than a second to play lands a second earlier. A pBeginTime that names no instant (see requests.h) is QV_ERR_PARAMS.
 */
QV_API int QV_SeekByTime_V20(int iHandle, const SeekTimeParam* pParam);

/**
 * The same. A pUrl that begins with "rtsp:" replaces the start's from now on: its first iUrlLen bytes, up to its first
 * zero and at most 1024. A negative iUrlLen reads none of it.
 */
QV_API int QV_SeekByTime_V40(int iHandle, const SeekTimeParam* pParam);

/**
 * Has a streaming server or the cloud go to pBeginTime; pEndTime may be null. Other sources: QV_ERR_UNSUPPORTED. A
 * pBeginTime that names no day and time of day that exist is QV_ERR_PARAMS; one before 1970, or a pEndTime before 1970,
 * is QV_ERR_NOT_PLAYING, as before QV_STATUS_DECODE_STARTED.
 */
QV_API int QV_SeekByTime(int iHandle, const QVTime* pBeginTime, const QVTime* pEndTime);

/**
 * Turns the play to the direction of iMode, from the frame next to the shown one, and ends pause and frame mode. Within
 * the direction that the host asked for it does nothing, also in frame mode after a step against it. iSpeed, from -4 to
 * 6, is for the source: the picture keeps its speed. pSeekTime must be a time text that names an instant (see
 * requests.h), and is not read further.
 */
QV_API int QV_ChangeModeV20(int iHandle, const ChangeParamV20* pParam);

/** The same, with the shorter record. */
QV_API int QV_ChangeMode(int iHandle, const ChangeParam* pParam);

/** Turns only the decoder, and not what it is fed. To play the other way, use QV_ChangeModeV20. */
QV_API int QV_ReversePlay(int iHandle, int bReverse);

/**
 * Has the source send key frames only (iExtractFrame 1) or all frames again (0), from pTime on. What is buffered is
 * dropped when the new stream comes. QV_ERR_NO_SOURCE without a recorded stream; inside the callbacks of the source it
 * is refused as a seek is.
 */
QV_API int QV_SetExtractFrame(int iHandle, int iExtractFrame, const char* pTime, int iExtractType);

/**
 * Replaces the range, and where given the URL and the identifier, with which the stream is taken anew. The next seek
 * then opens a new session. The last two arguments are not read.
 *
 * @return QV_OK; QV_ERR_NOT_PLAYING when both times are empty; QV_ERR_PARAMS for a length that is negative or too long.
 */
QV_API int QV_SetReTakeStreamParam(int iHandle, const ReTakeStreamParam* pParam, void* pReserved, int iReserved);

/**
 * Takes the next stream's first key frame as the device's clock error if it lies at least this many seconds from the
 * time asked for. Later seeks are shifted by that error. Answers 0, or -1 without a player.
 */
QV_API int QV_SetErrTimeChange(int iHandle, int iErrTimeChange);

/* The state. Without a player the flags answer 0 and the numbers -1. */

/** Answers 1 in pause, and in frame mode, whichever way the last step went. */
QV_API int QV_IsPause(int iHandle);

/** Answers 1 in frame mode. */
QV_API int QV_IsFrame(int iHandle);

/** Answers 1 if the host has asked for backward play. A backward step alone does not. */
QV_API int QV_IsReversePlay(int iHandle);

/** Answers how long the decoder has played, in ms, or QV_ERR_NOT_PLAYING. For a Dahua stream it answers 0. */
QV_API int QV_GetPlayedTimeEx(int iHandle);

/**
 * Answers the rate at which the stream arrives, in kilobits of 1024 bits a second. It is measured over spans of
 * "RateIntervalTime" seconds, 2 unless that setting says otherwise, each closed by a block that arrives: until the
 * first span has closed it answers 0, and while nothing arrives the last rate. A recording that arrives whole within
 * its first span leaves it at 0.
 */
QV_API float QV_GetStreamRate(int iHandle);

/** Answers the bytes that the decoder has been given and has not shown yet. */
QV_API int QV_GetRemainBuffer(int iHandle);

/** Answers the stream's QVDeviceType, or the code of a handle without a player. */
QV_API int QV_GetStreamHeadType(int iHandle);

/* The decoder and the source */

/** Goes on receiving the stream without decoding it, until QV_StopUnDecode or the next start. */
QV_API void QV_StartUnDecode(int iHandle);

/** Decodes again. */
QV_API void QV_StopUnDecode(int iHandle);

/** Answers 1 while the stream is decoded. */
QV_API int QV_IsDecode(int iHandle);

/** The same as QV_IsDecode. */
QV_API int QV_IsDecoder(int iHandle);

/** Chooses the frames that are decoded, by a QV_DECODE_ value. Answers 1 when it is done, else 0. */
QV_API int QV_SetDecodeFrameType_V20(int iHandle, int iType);

/** The same with QV_DECODE_KEY_FRAMES. */
QV_API int QV_SetDecodeFrameType(int iHandle);

/** Lets the decoder leave out this many B-frames. Answers 1 when it is done, else 0. */
QV_API int QV_ThrowBFrame(int iHandle, unsigned int uBFrameNum);

/** Draws the shown picture again. It always answers 0. */
QV_API int QV_RefreshPlay(int iHandle);

/** The size of the decoder's input buffer from its next start on: 51200 to 94371840 bytes, else QV_ERR_PARAMS. */
QV_API int QV_SetDecoderBuffer(int iHandle, int iBufferSize);

/**
 * The seconds after which the later streams of this handle give up on a silent server. Until this call or the setting
 * "GlobalRtspTimeout" sets them, they are 10.
 */
QV_API void QV_SetGlobalRtspTimeout(int iHandle, unsigned int timeout);

/** Asks a live camera for a key frame. QV_ERR_NO_SOURCE on a playback player. */
QV_API int QV_ForceIFrame(int iHandle);

#ifdef __cplusplus
}
#endif

#endif
