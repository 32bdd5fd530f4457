/**
 * @file
 * The sound of a stream or file: G.711 or AAC, played on ALSA's "default" device. See display.h for the common rules.
 */
#ifndef QUORVID_SOUND_H
#define QUORVID_SOUND_H

#include "quorvid/effect_types.h"
#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Plays the sound until it is closed or play stops. It is heard forward at normal speed only. With bShare 0, the
 * other players are silent meanwhile. A missing device is no failure: the picture plays on without sound.
 */
QV_API int QV_OpenSound(int iHandle, int bShare);

/** Silences it at once. */
QV_API void QV_CloseSound(int iHandle);

/** Answers 1 while the sound is open, else 0. */
QV_API int QV_IsOpenSound(int iHandle);

/** From QV_VOLUME_SILENT to QV_VOLUME_FULL; the samples are scaled in proportion. The sound need not be open. */
QV_API int QV_SetVolume(int iHandle, unsigned short uVolume);

/** Answers the volume, or -1 while nothing plays and for a bad handle. */
QV_API int QV_GetVolume(int iHandle);

#ifdef __cplusplus
}
#endif

#endif
