/*
 * Turns running totals of processor time into percentages by subtracting the sample before, for
 * the whole machine and for one process. Each object keeps its own last sample, so a figure covers
 * the time between two calls.
 */
#include "LinkQuality/CpuUsage.h"

#include <algorithm>
#include <utility>

namespace LQM_PROCESS
{

int CSystemCpuUsage::Sample(const HostProbe& probe)
{
    const std::vector<XRT_ProcessorTimes> now = XRT_GetCPUPerformance(probe.root);
    if (now.empty())
    {
        return m_iCpuUsage;
    }
    // Processors not seen before start from zero, so their first figure covers their whole count
    // so far.
    m_vLast.resize(now.size());

    double sum = 0;
    int measured = 0;
    for (size_t i = 0; i < now.size(); ++i)
    {
        const auto total = static_cast<int64_t>(now[i].total - m_vLast[i].total);
        const auto idle = static_cast<int64_t>(now[i].idle - m_vLast[i].idle);
        if (total > 0)
        {
            // A total of 200 with 150 idle gives 25.
            sum += std::clamp(100.0 * static_cast<double>(total - idle) / static_cast<double>(total), 0.0, 100.0);
            ++measured;
        }
    }
    m_vLast = now;
    // The average is cut to a whole number, so 0.7 counts as 0 and leaves the last value.
    if (const int usage = measured == 0 ? 0 : static_cast<int>(sum / measured); usage > 0)
    {
        m_iCpuUsage = usage;
    }
    return m_iCpuUsage;
}

void CPUUsage::Open(int processId)
{
    m_iProcessId = processId;
    m_lastProcessTime.reset();
}

std::optional<double> CPUUsage::GetUsage(const HostProbe& probe)
{
    const std::optional<XRT_ProcessUsage> usage = XRT_GetProcessUsage(probe.root, m_iProcessId);
    const int64_t now = probe.tick();
    // Returns before the exchanges, so the older sample stays the base for the next call.
    if (!usage || (m_lastProcessTime && now == m_tLast))
    {
        return std::nullopt;
    }
    const auto lastProcessTime = std::exchange(m_lastProcessTime, usage->cpuTime);
    const int64_t elapsed = now - std::exchange(m_tLast, now);
    if (!lastProcessTime)
    {
        return std::nullopt;
    }
    const auto processors = static_cast<int64_t>(std::max<size_t>(XRT_GetCPUPerformance(probe.root).size(), 1));
    // 500 ms of processor time in 1000 ms on 4 processors gives 12.5.
    return 100.0 * static_cast<double>((usage->cpuTime - *lastProcessTime).count()) /
           static_cast<double>(elapsed * processors);
}

} // namespace LQM_PROCESS
