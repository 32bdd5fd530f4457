#include "Kcv/Records.h"

#include "Base/StringUtil.h"
#include "Engine/CameraFolder.h"
#include "Engine/Times.h"

#include <cstring>

namespace Kcv
{

using Engine::Error;
using Engine::Status;

std::string CameraOf(const CloudRecording& recording)
{
    return Base::BoundedText(recording.key);
}

Status ReadTime(const CloudSdkTime& time, std::optional<int64_t>& timeMs)
{
    constexpr CloudSdkTime kNoTime{};
    if (std::memcmp(&time, &kNoTime, sizeof time) == 0)
    {
        timeMs.reset();
        return {};
    }
    const auto field = [](uint32_t value) { return static_cast<int>(value); };
    timeMs = Engine::ToTime({field(time.year), field(time.month), field(time.day), field(time.hour), field(time.minute),
                             field(time.second), field(time.millisecond)},
                            time.reserved[0] == 1 ? 0 : Engine::CamerasZone());
    return timeMs ? Error::None : Error::BadArgument;
}

CloudSdkTime WriteUtcTime(int64_t timeMs)
{
    const Engine::WallClock clock = Engine::ToWallClock(timeMs, 0);
    const auto field = [](int value) { return static_cast<uint32_t>(value); };
    return {field(clock.year),   field(clock.month),  field(clock.day),         field(clock.hour),
            field(clock.minute), field(clock.second), field(clock.millisecond), {1}};
}

std::optional<PlayMode> ReadPlayMode(int64_t mode)
{
    switch (mode)
    {
    case KCV_PBMODE_NORMAL:
        return PlayMode{};
    case KCV_PBMODE_IFRAME:
        return PlayMode{.keyFramesOnly = true};
    case KCV_PBMODE_BACKWARD:
    case KCV_PBMODE_BACKWARD_IN_PLACE:
        return PlayMode{.backward = true};
    case KCV_PBMODE_BACKWARD_IFRAME:
        return PlayMode{.backward = true, .keyFramesOnly = true};
    default:
        return std::nullopt;
    }
}

Status ReadPlayRequest(const CloudPlaybackRequest& request, Engine::PlayRequest& play)
{
    const std::optional<PlayMode> mode = ReadPlayMode(request.play_mode);
    if (!mode || !ReadTime(request.recording.begin_time, play.beginMs).Ok() ||
        !ReadTime(request.recording.end_time, play.endMs).Ok())
    {
        return Error::BadArgument;
    }
    play.camera = CameraOf(request.recording);
    play.backward = mode->backward;
    play.keyFramesOnly = mode->keyFramesOnly;
    return {};
}

} // namespace Kcv
