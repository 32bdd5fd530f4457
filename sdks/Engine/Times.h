#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The engine's times are ms since 1970 UTC, and its zones minutes east of UTC.
namespace Engine
{

struct WallClock
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

/// Nothing for a date or a time of day that does not exist, such as all zeros.
std::optional<int64_t> ToTime(const WallClock& clock, int zoneMinutes);
WallClock ToWallClock(int64_t timeMs, int zoneMinutes);

struct ZonedTime
{
    int64_t timeMs = 0;
    int zoneMinutes = 0;
};

/// Reads "20240101T000010" or "2024-01-01T00:00:10", then optionally ".250", then
/// optionally a zone. A text without a zone is in `defaultZone`.
std::optional<ZonedTime> ParseTime(std::string_view text, int defaultZone);

} // namespace Engine
