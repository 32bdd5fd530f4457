#pragma once

#include "LinkQuality/HostProbe.h"

namespace LQM_PROCESS
{

/// The machine's CPU usage, from one sample to the next.
class CSystemCpuUsage
{
public:
    /// Percent. It keeps its last value when no time has passed or nothing can be read, and is never 0.
    int Sample(const HostProbe& probe);

private:
    std::vector<XRT_ProcessorTimes> m_vLast;
    int m_iCpuUsage = 5;
};

/// One process's share of all processors, from one sample to the next.
class CPUUsage
{
public:
    /// 0 is no process.
    void Open(int processId);
    int ProcessId() const { return m_iProcessId; }

    /// Percent; nothing for the first sample, and when the process is gone.
    std::optional<double> GetUsage(const HostProbe& probe);

private:
    int m_iProcessId = 0;
    std::optional<std::chrono::milliseconds> m_lastProcessTime;
    int64_t m_tLast = 0;
};

} // namespace LQM_PROCESS
