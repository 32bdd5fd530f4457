#pragma once

#include "PlayerCore/ControlLock.h"
#include "PlayerCore/State/HostCallbacks.h"
#include "quorvid/effect_types.h"
#include "quorvid/picture_types.h"

namespace QuorvidPluginManager
{

/// Stands between one decoder and the host's picture and sound callbacks. A stop waits for those, so each runs in a
/// CCallbackScope, where a start or a stop of its own is refused and cannot deadlock.
struct DecoderCallbacks
{
    const CControlLock& control;
    CHostCallbackSlot<DecDataCallBack> decoded{};
    CHostCallbackSlot<DisplayCallBackYUV> shown{};
    CHostCallbackSlot<AudioDataVolumeCallBack> level{};

    // What the decoder is given, with this record as the user pointer.
    static void OnDecoded(const char* data, int size, FRAME_INFO* info, void* self);
    static void OnShown(DISPLAY_INFO_YUV* info);
    static void OnLevel(int handle, OUT_PUT_DB_INFO* info, void* self);
};

} // namespace QuorvidPluginManager
