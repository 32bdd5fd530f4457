/*
 * Reads the steady clock for ticks and the system clock for dates, both cut to whole milliseconds,
 * and asks the C library for the zone.
 */
#include "Runtime/Clock.h"

#include <chrono>
#include <ctime>

namespace
{

template <typename Clock>
int64_t MillisecondsNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

} // namespace

int64_t XRT_GetTimeTick64()
{
    return MillisecondsNow<std::chrono::steady_clock>();
}

uint32_t XRT_GetTimeTick()
{
    return static_cast<uint32_t>(XRT_GetTimeTick64());
}

int64_t XRT_TimeNow()
{
    return MillisecondsNow<std::chrono::system_clock>();
}

int XRT_GetLocalZoneMinutes(int64_t secondsSince1970)
{
    const std::time_t time = secondsSince1970;
    std::tm local{};
    // An offset of 19800 seconds gives 330. A time that cannot be converted gives 0.
    return localtime_r(&time, &local) ? static_cast<int>(local.tm_gmtoff / 60) : 0;
}
