#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Time texts and time values. A value counts from 1970 UTC. A zone text is "+08:00", and an empty one means UTC.
/// Only `TimeT2LocalTimeStrISO` depends on the machine's zone.
namespace Base::TimeUtil
{

/// The forms in which hosts write times.
enum TimeForm : int
{
    kBasic = 1,          ///< 20240101T083000
    kBasicUtc = 2,       ///< 20240101T083000Z
    kExtendedMsZone = 3, ///< 2024-01-01T08:30:00.000+08:00
    kExtendedZone = 4,   ///< 2024-01-01T08:30:00+08:00
    kExtended = 5,       ///< 2024-01-01T08:30:00
};

/// A reading of a wall clock.
struct DateTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// A time as its text has it.
struct TimeFields
{
    DateTime clock;
    int millisecond = 0;
    std::string zone;
};

/// Reads a basic or extended text, with or without milliseconds, and with a zone, "Z" or neither.
/// Nothing for any other text, or a date that does not exist.
std::optional<TimeFields> StringToTime(std::string_view text);
/// Writes the fields as they stand. The basic forms and `kExtended` leave the zone out; an unknown form is empty.
std::string FieldsToString(const TimeFields& fields, int form);

/// The text's `TimeForm`, and its zone. A text in none of the forms counts as `kExtendedMsZone` with an empty zone.
int GetTimeType(std::string_view text, std::string& zone);
int GetTimeType(std::string_view text);

/// Whether the text names an instant that a source can serve: a date and a time of day that exist, from 1970 UTC on,
/// in a zone at most 14 hours from UTC.
bool NamesInstant(std::string_view text);

/// Milliseconds; -1 when the text cannot be read. A text without a zone is UTC.
int64_t ISOTimeToTimeT(std::string_view text);
/// The exact inverse of `ISOTimeToTimeT`: "2024-01-01T08:30:00.000" and the zone.
std::string TimeTtoDeviceISOTime(std::string_view zone, int64_t milliseconds);
/// The wall clock of `zone` at that time, in the given form.
std::string Time2String(int64_t milliseconds, int form, std::string_view zone);
/// Writes `kExtendedMsZone` in the zone whose hours and minutes both carry its sign. False for a time out of range.
[[nodiscard]] bool TimeTtoLocalTime(std::string& text, int zoneHours, int zoneMinutes, int64_t milliseconds);
/// The same moment as "2024-01-01T00:30:00.000Z"; empty when the text cannot be read.
std::string String2UTC(std::string_view text);

/// "2024-01-01 08:30:00" in UTC, for the log.
std::string TimeT2StrDatetime(int64_t seconds);
/// `kExtendedMsZone` in the machine's zone.
std::string TimeT2LocalTimeStrISO(int64_t milliseconds);

/// Minutes east of UTC; 0 for an empty text, and nothing for one that is no zone.
std::optional<int> ZoneToMinutes(std::string_view zone);
std::string MinutesToZone(int minutesEast);

/// Seconds, with the clock read as UTC; -1 for a date that does not exist, such as an all-zero one.
int64_t DateTimeToSeconds(const DateTime& clock);
/// The inverse: all zero for -1, and for a time beyond the calendar.
DateTime SecondsToDateTime(int64_t seconds);

/// Whether the date and the time of day exist, in the years from 1400 to 9999.
bool Exists(const DateTime& clock);

/// The clock of any record of six fields from year to second, such as `QVTime`.
template <typename Record>
DateTime ToDateTime(const Record& record)
{
    const auto& [year, month, day, hour, minute, second] = record;
    return {static_cast<int>(year), static_cast<int>(month),  static_cast<int>(day),
            static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second)};
}

/// `DateTimeToSeconds` for such a record.
template <typename Record>
int64_t DVRTime2TimeT(const Record& record)
{
    return DateTimeToSeconds(ToDateTime(record));
}

/// `SecondsToDateTime` for such a record.
template <typename Record>
Record TimeT2DVRTime(int64_t seconds)
{
    const DateTime clock = SecondsToDateTime(seconds);
    Record record{};
    auto& [year, month, day, hour, minute, second] = record;
    year = clock.year;
    month = clock.month;
    day = clock.day;
    hour = clock.hour;
    minute = clock.minute;
    second = clock.second;
    return record;
}

} // namespace Base::TimeUtil
