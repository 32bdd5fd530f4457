#include "Engine/Times.h"

#include "Base/TimeUtil.h"

namespace Engine
{
namespace
{

using namespace Base::TimeUtil;

constexpr int kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60'000;

std::optional<int64_t> ToTime(const DateTime& clock, int millisecond, int zoneMinutes)
{
    const int64_t seconds = DateTimeToSeconds(clock);
    if (seconds < 0 || millisecond < 0 || millisecond >= kMsPerSecond)
    {
        return std::nullopt;
    }
    return seconds * kMsPerSecond + millisecond - zoneMinutes * kMsPerMinute;
}

} // namespace

std::optional<int64_t> ToTime(const WallClock& clock, int zoneMinutes)
{
    return ToTime({clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second}, clock.millisecond,
                  zoneMinutes);
}

WallClock ToWallClock(int64_t timeMs, int zoneMinutes)
{
    const int64_t wallMs = timeMs + zoneMinutes * kMsPerMinute;
    const auto [year, month, day, hour, minute, second] = SecondsToDateTime(wallMs / kMsPerSecond);
    return {year, month, day, hour, minute, second, static_cast<int>(wallMs % kMsPerSecond)};
}

std::optional<ZonedTime> ParseTime(std::string_view text, int defaultZone)
{
    const auto fields = StringToTime(text);
    if (!fields)
    {
        return std::nullopt;
    }
    const bool hasZone = !fields->zone.empty() || text.ends_with('Z');
    const int zone = hasZone ? ZoneToMinutes(fields->zone).value_or(0) : defaultZone;
    const auto timeMs = ToTime(fields->clock, fields->millisecond, zone);
    return timeMs ? std::optional(ZonedTime{*timeMs, zone}) : std::nullopt;
}

} // namespace Engine
