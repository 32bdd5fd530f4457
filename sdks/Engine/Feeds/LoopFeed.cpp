#include "Engine/Feeds/LoopFeed.h"

#include "Engine/CameraFolder.h"

namespace Engine
{

Status CLoopFeed::Open(const std::string& camera)
{
    const Status status = m_file.Open(camera);
    if (status.Ok())
    {
        m_state = {.head = m_file.Demuxer().GetHead(), .zoneMinutes = CamerasZone()};
    }
    return status;
}

Step CLoopFeed::Next(Clock::time_point now)
{
    if (m_uNext == m_gop.size() && !LoadGop())
    {
        return {MakeBroken(Error::Broken)};
    }
    if (!m_startedAt)
    {
        m_startedAt = now;
        m_iStartedMs = NowMs();
    }
    const auto dueAt = *m_startedAt + std::chrono::milliseconds(m_iRoundMs + m_vDueTimes[m_uNext]);
    if (now < dueAt)
    {
        return {.dueAt = dueAt};
    }
    Container::Frame& frame = m_gop[m_uNext++];
    frame.timeMs += m_iStartedMs + m_iRoundMs;
    frame.zoneMinutes = static_cast<int16_t>(m_state.zoneMinutes);
    m_state.positionMs = frame.timeMs;
    return {MakeEvent(EventKind::Data, frame)};
}

bool CLoopFeed::LoadGop()
{
    m_gop = m_file.ReadNext();
    if (m_gop.empty())
    {
        m_iRoundMs += m_vDueTimes.back() + m_file.Demuxer().FrameIntervalMs();
        if (!m_file.Rewind().Ok())
        {
            return false;
        }
        m_gop = m_file.ReadNext();
    }
    m_vDueTimes = DueTimes(m_gop);
    m_uNext = 0;
    return true;
}

} // namespace Engine
