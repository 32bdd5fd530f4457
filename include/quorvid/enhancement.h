/**
 * @file
 * Picture enhancement. It acts on all windows and on snapshots. See display.h for the common rules.
 */
#ifndef QUORVID_ENHANCEMENT_H
#define QUORVID_ENHANCEMENT_H

#include "quorvid/effect_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Switches one module on or off. iHanceType is one QV_ENHANCE_ bit. All begin switched off. */
QV_API int QV_SetVideoEnhance(int iHandle, int iHanceType, int bEnable);

/** Sets the modules that moduFlag names. It switches none on or off. */
QV_API int QV_SetEnhanceParamConfig(int iHandle, const VIE_MODULE_PARAM* module_param);

#ifdef __cplusplus
}
#endif

#endif
