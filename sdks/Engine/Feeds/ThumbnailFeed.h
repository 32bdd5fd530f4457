#pragma once

#include "Engine/Feeds/Feed.h"
#include "Engine/Feeds/Recording.h"

namespace Engine
{

/// One key frame for each interval of a range.
class CThumbnailFeed : public CFeed
{
public:
    Status Open(const ThumbnailRequest& request, const std::function<bool()>& stopped);

    Step Next(Clock::time_point now) override;
    SessionState State() const override { return m_state; }

private:
    CRecording m_recording;
    SessionState m_state;
    int64_t m_iIntervalMs = 0;
    std::optional<int64_t> m_nextMs;
};

} // namespace Engine
