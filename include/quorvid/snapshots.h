/**
 * @file
 * Saving the shown picture, at its own size and with its watermark. See display.h for the common rules.
 */
#ifndef QUORVID_SNAPSHOTS_H
#define QUORVID_SNAPSHOTS_H

#include "quorvid/effect_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Saves one picture, or begins a series, which goes on after the call until it is complete or play stops. The first
 * file exists when the call returns. The folder is created. A file is named by the area, the camera and the picture's
 * time ("Hall_Door_20240101T120000.040Z.jpg"), and never replaces another. A name that holds "/" is QV_ERR_PARAMS.
 *
 * enumSnapMode is a QVSnapMode other than QV_SNAP_RECTANGLE, and enumSnapsSaveType a QVSnapSaveType. The record's
 * rectangle is not used.
 *
 * The first file's path is written to sPicturePath without a terminating zero. If it is longer than iPathLen the
 * answer is QV_ERR_BUFFER_TOO_SMALL, though the file has been saved. A failed write leaves no file.
 */
QV_API int QV_Snapshot(int iHandle, const QVSnapshotParam* pParam, char* sPicturePath, int iPathLen);

/**
 * The same, asked for in JSON. An absent key is empty, 0 or false, and one of the wrong type QV_ERR_PARAMS.
 *
 * - "systemCfgPath", "snapPicName": the folder and the picture's name.
 * - "snapMode", "snapTimes", "snapTimeInterval", "snapSaveType": whole numbers, with QV_SNAP_RECTANGLE allowed.
 * - "snapLeftRect", "snapTopRect", "snapRightRect", "snapBottomRect": that rectangle.
 * - "FishEyeAbility": true saves the fisheye view "FishEyeSubPort" instead, at the size of its window.
 * - "SmallEagleEyeAbility": true or false, with no effect.
 */
QV_API int QV_Snapshot_V20(int iHandle, const char* pSnapParamJson, char* sPicturePath, int iPathLen);

#ifdef __cplusplus
}
#endif

#endif
