/**
 * @file
 * Quorvid: live and recorded video in the windows of a surveillance client. This header brings in all the others.
 *
 * A host starts the environment (QV_InitEnv), creates one play handle for each window (QV_CreateInstance), sets its
 * callbacks and starts a stream on it. Unless its description says otherwise, a function
 *
 * - answers QV_OK or a result code of codes.h: QV_ERR_NOT_INITIALISED before QV_InitEnv, QV_ERR_INVALID_HANDLE for a
 *   handle that has no player, and QV_ERR_PARAMS for a null pointer;
 * - reads what its pointers lead to during the call only;
 * - may be called from any thread, also at the same time as other calls on the same handle, and from any callback.
 *
 * Callbacks come on the library's threads, or on the thread of the call that causes them. They should return soon:
 * the stream waits meanwhile. Two rules keep them from deadlocking:
 *
 * - A start, stop, seek, turn or step waits for the callbacks that the handle's source is making. From inside such a
 *   callback (a block, or a status that the source or its blocks cause), it therefore answers QV_ERR_UNSUPPORTED and
 *   changes nothing. Queries and QV_DestroyInstance work there. So do all calls on another handle, unless that one's
 *   callback is itself waiting for this handle in such a call: then the later of the two is refused in the same way.
 *   From the decoder's statuses, such as QV_STATUS_FIRST_PICTURE and QV_STATUS_DECODE_FINISHED, every call works.
 * - Inside any callback, QV_UnInitEnv and QV_UnInitEnv_Kwomo answer QV_ERR_UNSUPPORTED and change nothing, and
 *   QV_InitEnv waits for nothing (environment.h).
 *
 * The library installs no signal handler, and writes nothing to stdout or stderr. Its log goes to $QV_LOG_DIR. Once
 * loaded, it stays: a dlclose does not unload it, so what plays goes on, and a later dlopen finds it as it was.
 *
 * The headers need C11 or C++11: they check the layouts of their records with static_assert.
 */
#ifndef QUORVID_QUORVID_H
#define QUORVID_QUORVID_H

#include "quorvid/codes.h"
#include "quorvid/picture_types.h"
#include "quorvid/types.h"

/* The functions, by family. */
#include "quorvid/callbacks.h"
#include "quorvid/clips.h"
#include "quorvid/cloud.h"
#include "quorvid/configuration.h"
#include "quorvid/control.h"
#include "quorvid/display.h"
#include "quorvid/enhancement.h"
#include "quorvid/environment.h"
#include "quorvid/fisheye.h"
#include "quorvid/instant_replay.h"
#include "quorvid/link_quality.h"
#include "quorvid/live.h"
#include "quorvid/overlays.h"
#include "quorvid/panorama.h"
#include "quorvid/pictures.h"
#include "quorvid/playback.h"
#include "quorvid/protocols.h"
#include "quorvid/snapshots.h"
#include "quorvid/sound.h"
#include "quorvid/sync.h"

#endif
