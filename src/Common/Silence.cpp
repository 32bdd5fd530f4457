#include "Common/Silence.h"

CStreamActivity::CDelivery::CDelivery(CStreamActivity& activity) : m_activity(activity)
{
    ++m_activity.m_iDelivering;
    m_activity.NoteBlock();
}

CStreamActivity::CDelivery::~CDelivery()
{
    m_activity.NoteBlock();
    --m_activity.m_iDelivering;
}

CSilenceJudge::CSilenceJudge(const CStreamActivity& activity, std::chrono::milliseconds period)
    : m_activity(activity), m_period(period), m_uBlocksSeen(activity.Blocks())
{}

bool CSilenceJudge::Look(bool owed)
{
    const Clock::time_point now = Clock::now();
    if (const uint64_t blocks = m_activity.Blocks(); blocks != m_uBlocksSeen)
    {
        m_uBlocksSeen = blocks;
        m_bTold = false;
        m_tQuietSince = now;
        return false;
    }
    if (!owed || m_activity.IsDelivering())
    {
        m_tQuietSince = now;
        return false;
    }
    if (m_bTold || now - m_tQuietSince < m_period)
    {
        return false;
    }
    m_bTold = true;
    return true;
}
