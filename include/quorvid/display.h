/**
 * @file
 * What the windows show: regions, zoom, rotation and colour, and what is known about the picture.
 *
 * The functions of this header and of sound.h, overlays.h, enhancement.h, panorama.h and snapshots.h act on what is
 * showing: the stream, or the file during an instant replay or a local file. Unless they say otherwise they answer
 * QV_ERR_NOT_PLAYING before QV_STATUS_DECODE_STARTED and after a stop, and cause no callback. A change shows before the
 * call returns, also while paused, and outlives a stop. A refusal changes nothing; that of a value out of range or of a
 * window that does not exist is a code of QV_MODULE_DECODER.
 */
#ifndef QUORVID_DISPLAY_H
#define QUORVID_DISPLAY_H

#include "quorvid/effect_types.h"
#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The picture */

/** The shown picture's size in pixels. Before the first picture the answer is a code. */
QV_API int QV_GetPictureSize(int iHandle, unsigned int* uVideoWidth, unsigned int* uVideoHeigh);

/** The stream's frames a second. While that is not known the answer is a code. */
QV_API int QV_GetFrameRate(int iHandle, unsigned int* uFrameRate);

/**
 * The stream's codec: 0x0100 for H.264, 5 for H.265, or 0xE401 and 0xE402 if its head marks it as encrypted.
 * While nothing plays, QV_ERR_NOT_PLAYING is both the answer and what is written.
 */
QV_API int QV_GetVideoFormat(int iHandle, unsigned int* uVideoFormat);

/** The same for the container: 2 for a program stream, 3 for MPEG-TS. */
QV_API int QV_GetSystemFormat(int iHandle, unsigned int* uSystemFormat);

/** Answers the shown picture's time in seconds since 1970 UTC, or -1. */
QV_API int QV_GetOSDTime(int iHandle);

/** Answers the same in ms, or -1. */
QV_API int64_t QV_GetOSDTimeEx(int iHandle);

/** Answers when the last block of a live stream arrived, in seconds since 1970 by this machine's clock; else -1. */
QV_API int QV_GetStreamTime(int iHandle);

/* Regions */

/** Fills the main window with a part of the picture, in fractions of it. A negative one is QV_ERR_PARAMS. */
QV_API int QV_SetDisplayRegion(int iHandle, float fLefPer, float fTopPer, float fRightPer, float fBottomPer);

/**
 * The same for any region, of which all but QV_REGION_MAIN are shown in hWnd. With bEnable 0 the region ends; the main
 * one goes back to the whole picture.
 */
QV_API int QV_SetDisplayRegionEx(int iHandle, int iRegionNum, float fLefPer, float fTopPer, float fRightPer,
                                 float fBottomPer, QVWindow hWnd, int bEnable);

/** Turns a region by a QV_ROTATE_ value; any other is QV_ERR_PARAMS. It works while nothing plays, too. */
QV_API int QV_SetRotate(int iHandle, int iRegionNum, int rotate_type);

/** Sets a region's brightness, contrast, saturation and hue. */
QV_API int QV_SetColorParam(int iHandle, const COLOR_PARAM* pColorParam);

/** Shows the whole picture in hWnd, which must not be 0. With bEnableDraw the main region is outlined there. */
QV_API int QV_EnterDigitalZoom(int iHandle, QVWindow hWnd, int bEnableDraw);

/** Ends that. QV_ERR_UNSUPPORTED unless QV_EnterDigitalZoom was called before, whether or not it succeeded. */
QV_API int QV_LeaveDigtalZoom(int iHandle);

/** What QV_RegisterDrawFun switches. Both begin switched on. */
typedef enum QVDrawFunMode
{
    QV_DRAW_GRAPHS = 0,      /**< The graphs of overlays.h, and the outlines of fisheye views. */
    QV_DRAW_ZOOM_OUTLINE = 1 /**< The outline of QV_EnterDigitalZoom. */
} QVDrawFunMode;

/** Switches a QVDrawFunMode on. */
QV_API int QV_RegisterDrawFun(int iHandle, int iMode);

/** Switches it off. */
QV_API int QV_UnRegisterDrawFun(int iHandle, int iMode);

/* Drawing. These work while nothing plays, too. */

/** Draws at most nDisFrameRate pictures of the stream a second while bFlag is not 0. All modes do the same. */
QV_API int QV_SetDisplayLostFrames(int iHandle, int nModeType, int nDisFrameRate, int bFlag);

/** The mode is only stored: the picture always fills its window. */
QV_API int QV_SetRenderDrawMode(int iHandle, int mode, int nReserved);

/** Refused: there is no small-eagle-eye view. */
QV_API int QV_SetSmallEagleEyeMode(int iHandle, int mode);

/** Refused, likewise. */
QV_API int QV_SetSmallEagleEyeRotate(int iHandle, const SRTRANSFERPARAM* pTransferParam);

#ifdef __cplusplus
}
#endif

#endif
