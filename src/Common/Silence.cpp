#include "Common/Silence.h"

#include <utility>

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
    const uint64_t blocks = m_activity.Blocks();
    const bool hasNewBlocks = blocks != std::exchange(m_uBlocksSeen, blocks);
    if (hasNewBlocks)
    {
        m_bTold = false;
    }
    if (!owed || m_activity.IsDelivering())
    {
        m_quietSince.reset();
        return false;
    }
    // A block, or the end of a time in which nothing was owed, may have come at any moment since the last look: the
    // silence is timed from this one, so that it is never told early.
    if (hasNewBlocks || !m_quietSince)
    {
        m_quietSince = now;
        return false;
    }
    if (m_bTold || now - *m_quietSince < m_period)
    {
        return false;
    }
    m_bTold = true;
    return true;
}
