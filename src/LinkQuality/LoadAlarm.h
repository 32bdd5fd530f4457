#pragma once

#include <cstdint>
#include <optional>

namespace LQM_PROCESS
{

enum class NetCardAlarmState : uint32_t
{
    None = 0,
    Cpu = 0x01730889,
    Memory = 0x0173088A,
};

/// Notices a CPU or a memory that has been nearly full for three minutes. The CPU's alarm wins.
class CLoadAlarm
{
public:
    NetCardAlarmState Check(int cpuPercent, double memoryPercent, int64_t nowMs);

private:
    std::optional<int64_t> m_tCpuHighSince;
    std::optional<int64_t> m_tMemHighSince;
};

} // namespace LQM_PROCESS
