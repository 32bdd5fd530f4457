/*
 * Watches for silence on a thread that ends at the first report or at a stop.
 */
#include "StreamLive/SilenceWatch.h"

#include "Base/Log.h"

namespace PreviewLogical
{

CSilenceWatch::~CSilenceWatch()
{
    // Stop comes first, or the join could last until a silence; it still waits for a running
    // report.
    Stop();
    m_thread.Join();
}

void CSilenceWatch::Start(std::chrono::milliseconds period, std::function<void()> report)
{
    // Never cleared, so a failed thread start is final too.
    if (m_bStarted.exchange(true))
    {
        return;
    }
    if (!m_thread.Start("qv-silence", [this, period, report = std::move(report)] { Watch(period, report); }))
    {
        LOG_WARN("No thread for the silence watch: a silent stream will not be reported.");
    }
}

void CSilenceWatch::Stop()
{
    m_hStopEvent.Set();
}

void CSilenceWatch::Watch(std::chrono::milliseconds period, const std::function<void()>& report)
{
    CSilenceJudge judge(m_activity, period);
    while (!m_hStopEvent.Wait(judge.LookInterval()))
    {
        if (judge.Look(true))
        {
            report();
            return;
        }
    }
}

} // namespace PreviewLogical
