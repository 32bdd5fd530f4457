/**
 * @file
 * Corrected views of a fisheye camera's picture. Each has a sub-port, and as a rule a window of its own.
 *
 * These functions act on the stream, never on a replay or a file, and work whether or not it plays. For a Dahua stream
 * they answer QV_ERR_UNSUPPORTED, and for an unknown sub-port, a value out of range or a window that does not exist a
 * code of QV_MODULE_DECODER. A change shows before the call returns, also while paused, and outlives a stop. None of
 * them causes a callback.
 */
#ifndef QUORVID_FISHEYE_H
#define QUORVID_FISHEYE_H

#include "quorvid/fisheye_types.h"
#include "quorvid/types.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Switches correction on, which every function below but QV_FishEyeSetDecodeType needs. */
QV_API int QV_FishEyeEnable(int iHandle);

/** Switches it off, and deletes all views. */
QV_API int QV_FishEyeDisable(int iHandle);

/** Correction runs on the CPU: true is refused. */
QV_API int QV_FishEyeSetDecodeType(int iHandle, bool bGPUDecode);

/**
 * Makes a view of a FishEyeCorrectType for a FishEyePlaceType, in pWnd or for now in no window. iDecodeType is
 * QV_FISHEYE_ON_CPU. A new PTZ view becomes the current one.
 *
 * @return The view's sub-port, above 0 and below QV_ERR_FIRST; or a result code.
 */
QV_API int QV_FishEyeSetParam(int iHandle, int emCorrectType, int emunPlaceType, QVWindow pWnd, int iDecodeType);

/** Deletes a view. Nothing more is drawn in its windows. */
QV_API int QV_FishEyeDelPort(int iHandle, unsigned int uSubPort);

/** Moves a view to another window, or with 0 to none. */
QV_API int QV_FishEyeSetWnd(int iHandle, unsigned int uSubPort, QVWindow pWnd);

/** Sets the fields that nUpDateType names: all of them, or none. */
QV_API int QV_FishEyeSetParamOnly(int iHandle, unsigned int SubPort, const FishEyeFecParam* pFecParam);

/** Reads a view's settings; nUpDateType names those that can be set again. A failure of the player writes zeros. */
QV_API int QV_FishEyeGetParam(int iHandle, unsigned int nSubPort, FishEyeFecParam* pFecParam);

/**
 * Sets one QVViewParamType. A strip has only QV_VIEW_YAW. A QV_VIEW_ZOOM outside its range is QV_ERR_PARAMS.
 * Yaw and pitch are those of the room, so the horizon stays level whatever the mount.
 */
QV_API int QV_FishEyeSetViewParam(int iHandle, unsigned int SubPort, int enViewParamType, float fValue);

/** Reads it. */
QV_API int QV_FishEyeGetViewParam(int iHandle, unsigned int SubPort, int enViewParamType, float* fValue);

/** Reads what it would be in a FishEyeSpecialViewType, so that a host can move the view there. */
QV_API int QV_FishEyeGetSpecialViewParam(int iHandle, unsigned int SubPort, int enSVType, int enVPType, float* fValue);

/** Sets one FishEyeCorrectEffect. */
QV_API int QV_FishEyeSetCorrectEffect(int iHandle, unsigned int SubPort, int nCorrectEffect, float fValue);

/** Refused: there is no 3-D model. */
QV_API int QV_FishEyeSet3DModelParam(int iHandle, unsigned int SubPort, int enType, float fValue);

/**
 * Shows a part of a view: in hDestWnd beside the whole, or with 0 in the view's own window. With bEnable 0 that ends.
 * The rectangle is measured as if the view had the size of the camera's picture, and one that goes beyond it is
 * QV_ERR_PARAMS. So is an nType or nRegionNum other than 0: a view has one such region.
 */
QV_API int QV_FishEyeSetDisplayRegion(int iHandle, unsigned int SubPort, unsigned int nType, uint32_t nRegionNum,
                                      const QVRect* pSrcRect, QVWindow hDestWnd, int bEnable);

/** Makes a PTZ view the current one. */
QV_API int QV_FishEyeSetCurrentPTZPort(int iHandle, unsigned int uSubPort);

/** Gives the current PTZ view, and the position in the camera's picture that it is aimed at. A code if there is none.
 */
QV_API int QV_FishEyeGetCurrentPTZPort(int iHandle, FISHEYEPTZPoint* pPTZPoint, unsigned int* uSubPort);

/** Takes a FishEyeTagFECShowMode. */
QV_API int QV_FishEyeSetPTZOutLineShowMode(int iHandle, int nPTZShowMode);

/**
 * Finds where view nSubPortS shows what view nSubPortF shows at stPTZWindow. Either may be QV_FISHEYE_ORIGINAL. The
 * result lies beyond 0 to 1 for what is beside that view; for what is behind it or outside the lens the answer is a
 * code.
 *
 * For a drag, stPTZRefWindow is where it began in the first view, and stPTZRefOrigin a position in the second: the
 * result is that position, moved as far as the spot has. Otherwise both are (0, 0).
 */
QV_API int QV_FishEyePTZ2WindowEx(int iHandle, unsigned int nSubPortF, unsigned int nSubPortS,
                                  FishEyetagPTZParam stPTZRefOrigin, FishEyetagPTZParam stPTZRefWindow,
                                  FishEyetagPTZParam stPTZWindow, float* fXWindow, float* fYWindow);

/**
 * One step of a scan: moves a position of the camera's picture by fAngle degrees of yaw (-360 to 360), writes the new
 * one back and aims the view there. emType must be the view's FishEyePlaceType. A step out of the lens is refused.
 */
QV_API int QV_FishEyeScan(int iHandle, unsigned int nSubPort, float fAngle, float* fXWindow, float* fYWindow,
                          int emType);

#ifdef __cplusplus
}
#endif

#endif
