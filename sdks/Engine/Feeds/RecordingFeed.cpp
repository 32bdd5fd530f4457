#include "Engine/Feeds/RecordingFeed.h"

#include <utility>

namespace Engine
{

Status CRecordingFeed::Open(const PlayRequest& request, const std::function<bool()>& stopped)
{
    if (Status status = m_recording.Open(request.camera, stopped); !status.Ok())
    {
        return status;
    }
    m_iZoneMinutes = request.zoneMinutes.value_or(CamerasZone());
    m_bBackward = request.backward;
    m_bKeyFramesOnly = request.keyFramesOnly;
    m_bPaced = request.paced;
    m_bAwaitsSeek = request.awaitSeek;

    using Limits = std::numeric_limits<int64_t>;
    const Status status = SetRange(request.beginMs.value_or(Limits::min()), request.endMs.value_or(Limits::max()));
    if (status.Ok())
    {
        MoveTo(request.fromMs.value_or(m_bBackward ? m_range.endMs : m_range.beginMs));
    }
    return status;
}

SessionState CRecordingFeed::State() const
{
    const int64_t lengthMs = std::max<int64_t>(m_range.endMs - m_range.beginMs, 1);
    const int64_t doneMs = m_bBackward ? m_range.endMs - m_iPositionMs : m_iPositionMs - m_range.beginMs;
    const auto percent = static_cast<int>(std::clamp<int64_t>(doneMs * kWholePercent / lengthMs, 0, kWholePercent - 1));
    return {.head = m_recording.Info().head,
            .zoneMinutes = m_iZoneMinutes,
            .backward = m_bBackward,
            .ended = m_bEnded,
            .beginMs = m_range.beginMs,
            .endMs = m_range.endMs,
            .positionMs = m_iPositionMs,
            .percent = m_bEnded ? kWholePercent : percent};
}

Status CRecordingFeed::Pause(bool paused)
{
    if (std::exchange(m_bPaused, paused))
    {
        m_anchor.reset();
    }
    return {};
}

Status CRecordingFeed::Seek(const SeekRequest& request)
{
    const CameraInfo& info = m_recording.Info();
    m_range.beginMs = std::clamp(request.beginMs.value_or(m_range.beginMs), info.beginMs, info.endMs - 1);
    m_range.endMs = std::clamp(request.endMs.value_or(m_range.endMs), info.beginMs, info.endMs - 1);
    m_bBackward = request.backward.value_or(m_bBackward);
    m_bKeyFramesOnly = request.keyFramesOnly.value_or(m_bKeyFramesOnly);
    MoveTo(request.fromMs.value_or(m_iPositionMs));

    m_bOwesNewPosition = !std::exchange(m_bAwaitsSeek, false);
    m_bPaused = false;
    m_bDragging = false;
    m_bEnded = false;
    m_dDragTimes.clear();
    return {};
}

Status CRecordingFeed::SetRange(int64_t beginMs, int64_t endMs)
{
    const Container::TimeSpan range = m_recording.Cut(beginMs, endMs);
    if (range.IsEmpty())
    {
        return Error::NoRecording;
    }
    m_range = range;
    return {};
}

Status CRecordingFeed::LimitRate(uint64_t bytesPerSecond)
{
    m_uBytesPerSecond = bytesPerSecond;
    m_rateAllowsAt = {};
    return {};
}

Status CRecordingFeed::Drag(int64_t timeMs)
{
    m_bDragging = true;
    m_anchor.reset();
    m_dDragTimes.push_back(timeMs);
    return {};
}

Status CRecordingFeed::EndDrag()
{
    m_bDragging = false;
    return {};
}

/// A time beyond the recording, as play runs, leaves no GOP to send.
void CRecordingFeed::MoveTo(int64_t timeMs)
{
    const CameraInfo& info = m_recording.Info();
    m_iPositionMs = std::clamp(timeMs, info.beginMs, info.endMs - 1);
    m_iNextGop = m_recording.GopAt(timeMs);
    if (m_bBackward ? timeMs < info.beginMs : timeMs > info.endMs)
    {
        m_iNextGop = m_bBackward ? -1 : m_recording.GopCount();
    }
    m_gop.clear();
    m_uNextFrame = 0;
    m_anchor.reset();
}

Step CRecordingFeed::Next(Clock::time_point now)
{
    if (std::exchange(m_bOwesNewPosition, false))
    {
        return {MakeEvent(EventKind::NewPosition, m_recording.Info().head)};
    }
    if (!m_dDragTimes.empty())
    {
        return NextDragPicture();
    }
    if (m_bPaused || m_bDragging || m_bAwaitsSeek || m_bEnded)
    {
        return {};
    }
    if (m_uNextFrame == m_gop.size() && HasNextGop() && !LoadNextGop())
    {
        return {MakeBroken(Error::Broken)};
    }
    m_bEnded = m_uNextFrame >= FramesInRange();
    return m_bEnded ? Step{Event{.kind = EventKind::End}} : NextFrame(now);
}

Step CRecordingFeed::NextDragPicture()
{
    const GopFrames gop = m_recording.Read(m_recording.GopAt(m_dDragTimes.front()), m_iZoneMinutes);
    m_dDragTimes.pop_front();
    return {gop.empty() ? MakeBroken(Error::Broken) : MakeEvent(EventKind::DragPicture, gop.front())};
}

Step CRecordingFeed::NextFrame(Clock::time_point now)
{
    if (const Clock::time_point dueAt = DueAt(now); now < dueAt)
    {
        return {.dueAt = dueAt};
    }
    m_iPositionMs = m_vDueTimes[m_bBackward ? 0 : m_uNextFrame];
    Event event = MakeEvent(EventKind::Data, m_gop[m_uNextFrame++]);
    if (m_uBytesPerSecond != 0)
    {
        m_rateAllowsAt = now + std::chrono::nanoseconds(std::nano::den * event.bytes.size() / m_uBytesPerSecond);
    }
    return {std::move(event)};
}

Clock::time_point CRecordingFeed::DueAt(Clock::time_point now)
{
    if (!m_bPaced)
    {
        return m_rateAllowsAt;
    }
    const int64_t dueMs = m_vDueTimes[m_bBackward ? 0 : m_uNextFrame];
    m_anchor = m_anchor.value_or(Anchor{now, dueMs});
    return std::max(m_rateAllowsAt, m_anchor->at + std::chrono::milliseconds(std::abs(dueMs - m_anchor->timeMs)));
}

bool CRecordingFeed::HasNextGop() const
{
    return m_bBackward ? m_iNextGop >= m_recording.GopAt(m_range.beginMs)
                       : m_iNextGop <= m_recording.GopAt(m_range.endMs);
}

bool CRecordingFeed::LoadNextGop()
{
    m_gop = m_recording.Read(m_iNextGop, m_iZoneMinutes);
    if (m_gop.empty())
    {
        return false;
    }
    m_gop.resize(m_bKeyFramesOnly ? 1 : m_gop.size());
    m_vDueTimes = DueTimes(m_gop);
    m_uNextFrame = 0;
    m_iNextGop += m_bBackward ? -1 : 1;
    return true;
}

/// Forward play ends within its last GOP: after the pictures of the range, those that they are decoded from, and the
/// B-frames between them, so that no picture is missing from what is shown.
size_t CRecordingFeed::FramesInRange() const
{
    if (m_bBackward || m_gop.empty() || m_vDueTimes.back() <= m_range.endMs)
    {
        return m_gop.size();
    }
    size_t count = 0;
    int64_t sentMs = m_range.endMs;
    for (size_t i = 0; i < m_gop.size(); ++i)
    {
        if (m_gop[i].IsVideo() && m_gop[i].timeMs <= sentMs)
        {
            for (; count <= i; ++count)
            {
                sentMs = std::max(sentMs, m_gop[count].IsVideo() ? m_gop[count].timeMs : sentMs);
            }
        }
    }
    return count;
}

} // namespace Engine
