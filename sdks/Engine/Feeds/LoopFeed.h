#pragma once

#include "Engine/Feeds/CameraFile.h"
#include "Engine/Feeds/Feed.h"

namespace Engine
{

/// A camera's file as a live stream: round and round at its own pace, from when it is first asked.
class CLoopFeed : public CFeed
{
public:
    Status Open(const std::string& camera);

    Step Next(Clock::time_point now) override;
    SessionState State() const override { return m_state; }

private:
    [[nodiscard]] bool LoadGop();

    CCameraFile m_file;
    SessionState m_state;

    std::optional<Clock::time_point> m_startedAt;
    int64_t m_iStartedMs = 0;
    int64_t m_iRoundMs = 0; ///< When this round of the file began, from the start.

    GopFrames m_gop;
    std::vector<int64_t> m_vDueTimes;
    size_t m_uNext = 0;
};

} // namespace Engine
