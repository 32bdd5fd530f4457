#include "LinkQuality/LoadAlarm.h"

namespace LQM_PROCESS
{
namespace
{

constexpr double kHighPercent = 90;
constexpr int64_t kHoldMs = 180'000;

bool HasLongBeenHigh(std::optional<int64_t>& highSince, double percent, int64_t now)
{
    if (percent < kHighPercent)
    {
        highSince.reset();
        return false;
    }
    highSince = highSince.value_or(now);
    return now - *highSince >= kHoldMs;
}

} // namespace

NetCardAlarmState CLoadAlarm::Check(int cpuPercent, double memoryPercent, int64_t nowMs)
{
    const bool cpu = HasLongBeenHigh(m_tCpuHighSince, cpuPercent, nowMs);
    const bool memory = HasLongBeenHigh(m_tMemHighSince, memoryPercent, nowMs);
    if (cpu)
    {
        return NetCardAlarmState::Cpu;
    }
    return memory ? NetCardAlarmState::Memory : NetCardAlarmState::None;
}

} // namespace LQM_PROCESS
