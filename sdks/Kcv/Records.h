#pragma once

// The SDK's records in the engine's terms.

#include "Engine/Requests.h"
#include "Engine/Status.h"
#include "quorvid/sdk/kcv.h"

namespace Kcv
{

std::string CameraOf(const CloudRecording& recording);

/// All zeros leaves `timeMs` empty.
Engine::Status ReadTime(const CloudSdkTime& time, std::optional<int64_t>& timeMs);
CloudSdkTime WriteUtcTime(int64_t timeMs);

struct PlayMode
{
    bool backward = false;
    bool keyFramesOnly = false;
};

/// Nothing for a value that is no KCV_PBMODE_.
std::optional<PlayMode> ReadPlayMode(int64_t mode);

Engine::Status ReadPlayRequest(const CloudPlaybackRequest& request, Engine::PlayRequest& play);

} // namespace Kcv
