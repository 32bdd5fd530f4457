/**
 * @file
 * Looking around in a 360-degree picture. Regions, graphs and snapshots then treat the view as the picture.
 * No pReserved is read. See display.h for the common rules.
 */
#ifndef QUORVID_PANORAMA_H
#define QUORVID_PANORAMA_H

#include "quorvid/effect_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Takes a QVPanoramaMode. */
QV_API int QV_SetPanoramaDisplayMode(int iHandle, int mode, void* pReserved);

/** Sets one QVViewParamType of the perspective view, whether or not that is showing. */
QV_API int QV_SetPanoramaViewParam(int iHandle, int enViewParamType, float fValue, void* pReserved);

/** Reads it. */
QV_API int QV_GetPanoramaViewParam(int iHandle, int enViewParamType, float* fValue, void* pReserved);

#ifdef __cplusplus
}
#endif

#endif
