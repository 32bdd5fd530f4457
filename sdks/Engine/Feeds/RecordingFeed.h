#pragma once

#include "Engine/Feeds/Feed.h"
#include "Engine/Feeds/Recording.h"

#include <deque>

namespace Engine
{

/// A range of a recording, in either direction. The calls are those of CSession.
class CRecordingFeed : public CFeed
{
public:
    Status Open(const PlayRequest& request, const std::function<bool()>& stopped);

    Step Next(Clock::time_point now) override;
    SessionState State() const override;

    Status Pause(bool paused);
    Status Seek(const SeekRequest& request);
    Status SetRange(int64_t beginMs, int64_t endMs);
    Status LimitRate(uint64_t bytesPerSecond);
    Status Drag(int64_t timeMs);
    Status EndDrag();

    bool IsPaused() const { return m_bPaused; }

private:
    /// The moment at which a time of the recording was sent.
    struct Anchor
    {
        Clock::time_point at;
        int64_t timeMs = 0;
    };

    void MoveTo(int64_t timeMs);
    Step NextDragPicture();
    Step NextFrame(Clock::time_point now);
    bool HasNextGop() const;
    [[nodiscard]] bool LoadNextGop();
    size_t FramesInRange() const;
    Clock::time_point DueAt(Clock::time_point now);

    CRecording m_recording;
    Container::TimeSpan m_range;
    int m_iZoneMinutes = 0;
    bool m_bBackward = false;
    bool m_bKeyFramesOnly = false;

    bool m_bPaused = false;
    bool m_bDragging = false;
    bool m_bAwaitsSeek = false;
    bool m_bOwesNewPosition = false;
    bool m_bEnded = false;
    std::deque<int64_t> m_dDragTimes;

    int64_t m_iPositionMs = 0;
    ptrdiff_t m_iNextGop = 0;
    GopFrames m_gop;
    std::vector<int64_t> m_vDueTimes;
    size_t m_uNextFrame = 0;

    bool m_bPaced = false;
    std::optional<Anchor> m_anchor;
    uint64_t m_uBytesPerSecond = 0;
    Clock::time_point m_rateAllowsAt;
};

} // namespace Engine
