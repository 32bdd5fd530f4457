#include "Engine/Feeds/ThumbnailFeed.h"

#include <utility>

namespace Engine
{

Status CThumbnailFeed::Open(const ThumbnailRequest& request, const std::function<bool()>& stopped)
{
    if (Status status = m_recording.Open(request.camera, stopped); !status.Ok())
    {
        return status;
    }
    const Container::TimeSpan range = m_recording.Cut(request.beginMs, request.endMs);
    m_state = {.head = m_recording.Info().head,
               .zoneMinutes = request.zoneMinutes.value_or(CamerasZone()),
               .beginMs = range.beginMs,
               .endMs = range.endMs};
    m_iIntervalMs = request.intervalMs;
    m_nextMs = range.beginMs;
    return range.IsEmpty() ? Error::NoRecording : Error::None;
}

Step CThumbnailFeed::Next(Clock::time_point /*now*/)
{
    if (!m_nextMs)
    {
        m_state.percent = kWholePercent;
        return std::exchange(m_state.ended, true) ? Step{} : Step{Event{.kind = EventKind::End}};
    }
    m_state.positionMs = *m_nextMs;
    const bool hasMore = m_iIntervalMs > 0 && m_iIntervalMs < m_state.endMs - *m_nextMs;
    m_nextMs = hasMore ? std::optional(*m_nextMs + m_iIntervalMs) : std::nullopt;

    const GopFrames gop = m_recording.Read(m_recording.GopAt(m_state.positionMs), m_state.zoneMinutes);
    return {gop.empty() ? MakeBroken(Error::Broken) : MakeEvent(EventKind::Data, gop.front())};
}

} // namespace Engine
