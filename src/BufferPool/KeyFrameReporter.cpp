#include "BufferPool/KeyFrameReporter.h"

#include <cinttypes>

namespace BufferPool
{
namespace
{

constexpr int64_t kMsPerSecond = 1000;

int SecondsAwayFromZero(int64_t milliseconds)
{
    return static_cast<int>((milliseconds + (milliseconds < 0 ? -1 : 1) * (kMsPerSecond - 1)) / kMsPerSecond);
}

} // namespace

void CKeyFrameReporter::Restart()
{
    m_iKeyFramesToReport = kKeyFramesToReport;
    m_tLastKeyFrame = 0;
}

void CKeyFrameReporter::Count(int64_t timeMs, bool deep, const LogContext& log)
{
    if (m_iKeyFramesToReport == 0)
    {
        return;
    }
    m_iKeyFramesToReport = m_iErrTimeChange != -1 ? 0 : m_iKeyFramesToReport - 1;
    const int gapSeconds = m_iKeyFramesToReport == 0 ? SecondsAwayFromZero(timeMs - m_tLastKeyFrame) : 0;
    m_tLastKeyFrame = timeMs;
    LOG_INFO(log, "[ihandle=%d, tTime:%" PRId64 ", iDiffSeconds:%d, m_bSmartStream:%d] Key frame analysed.",
             log.Handle(), timeMs, gapSeconds, deep);
    if (timeMs != 0 && m_onTime)
    {
        m_onTime(timeMs, gapSeconds, deep);
    }
}

} // namespace BufferPool
