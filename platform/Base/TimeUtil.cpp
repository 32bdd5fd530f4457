#include "Base/TimeUtil.h"

#include "Base/StringUtil.h"
#include "Runtime/Clock.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <algorithm>
#include <cstdlib>

namespace Base::TimeUtil
{
namespace
{

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int kFirstYear = 1400;
constexpr int kLastYear = 9999;
constexpr int kFarthestZoneMinutes = 14 * 60; // Kiribati's, the widest that is kept anywhere.

/// In these pictures each 'd' stands for a digit.
constexpr std::string_view kBasicClock = "ddddddddTdddddd";
constexpr std::string_view kExtendedClock = "dddd-dd-ddTdd:dd:dd";

boost::gregorian::date Epoch()
{
    return {1970, 1, 1};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool BeginsLike(std::string_view text, std::string_view picture)
{
    const auto fits = [](char c, char wanted) { return wanted == 'd' ? IsDigit(c) : c == wanted; };
    return std::ranges::equal(text.substr(0, picture.size()), picture, fits);
}

int64_t FloorDivide(int64_t value, int64_t divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// Takes the date and the time of day off the front of `text`.
std::optional<DateTime> TakeClock(std::string_view& text)
{
    const std::string_view picture = BeginsLike(text, kBasicClock) ? kBasicClock : kExtendedClock;
    if (!BeginsLike(text, picture))
    {
        return std::nullopt;
    }
    std::string digits(text.substr(0, picture.size()));
    std::erase_if(digits, [](char c) { return !IsDigit(c); });
    text.remove_prefix(picture.size());

    const auto field = [&](size_t at, size_t size) { return StringUtil::LeadingInt(digits.substr(at, size)); };
    return DateTime{field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2)};
}

/// Takes a fraction of a second off the front of `text`, if there is one.
int TakeMilliseconds(std::string_view& text)
{
    if (!BeginsLike(text, ".d"))
    {
        return 0;
    }
    const size_t end = std::min(text.find_first_not_of("0123456789", 1), text.size());
    std::string digits(text.substr(1, end - 1));
    digits.resize(3, '0');
    text.remove_prefix(end);
    return StringUtil::LeadingInt(digits);
}

TimeFields ToFields(int64_t milliseconds, std::string_view zone)
{
    const int64_t seconds = FloorDivide(milliseconds, kMsPerSecond);
    const int millisecond = static_cast<int>((milliseconds % kMsPerSecond + kMsPerSecond) % kMsPerSecond);
    return {SecondsToDateTime(seconds + ZoneToMinutes(zone).value_or(0) * 60), millisecond, std::string(zone)};
}

} // namespace

bool Exists(const DateTime& clock)
{
    const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
    return within(clock.year, kFirstYear, kLastYear) && within(clock.month, 1, 12) &&
           within(clock.day, 1, boost::gregorian::gregorian_calendar::end_of_month_day(clock.year, clock.month)) &&
           within(clock.hour, 0, 23) && within(clock.minute, 0, 59) && within(clock.second, 0, 59);
}

std::optional<TimeFields> StringToTime(std::string_view text)
{
    const std::optional<DateTime> clock = TakeClock(text);
    if (!clock || !Exists(*clock))
    {
        return std::nullopt;
    }
    const int millisecond = TakeMilliseconds(text);
    const std::string_view zone = text == "Z" ? "" : text;
    if (!ZoneToMinutes(zone))
    {
        return std::nullopt;
    }
    return TimeFields{*clock, millisecond, std::string(zone)};
}

std::string FieldsToString(const TimeFields& fields, int form)
{
    const auto& [year, month, day, hour, minute, second] = fields.clock;
    if (form == kBasic || form == kBasicUtc)
    {
        return Format("%04d%02d%02dT%02d%02d%02d%s", year, month, day, hour, minute, second, form == kBasic ? "" : "Z");
    }
    std::string clock = Format("%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    switch (form)
    {
    case kExtendedMsZone:
        return clock + Format(".%03d", fields.millisecond) + fields.zone;
    case kExtendedZone:
        return clock + fields.zone;
    case kExtended:
        return clock;
    default:
        return {};
    }
}

int GetTimeType(std::string_view text, std::string& zone)
{
    if (const std::optional<TimeFields> fields = StringToTime(text))
    {
        for (const int form : {kBasic, kBasicUtc, kExtended, kExtendedZone, kExtendedMsZone})
        {
            if (FieldsToString(*fields, form) == text)
            {
                zone = fields->zone;
                return form;
            }
        }
    }
    zone.clear();
    return kExtendedMsZone;
}

int GetTimeType(std::string_view text)
{
    std::string zone;
    return GetTimeType(text, zone);
}

bool NamesInstant(std::string_view text)
{
    const std::optional<TimeFields> fields = StringToTime(text);
    return fields && std::abs(ZoneToMinutes(fields->zone).value_or(0)) <= kFarthestZoneMinutes &&
           ISOTimeToTimeT(text) >= 0;
}

int64_t ISOTimeToTimeT(std::string_view text)
{
    const std::optional<TimeFields> fields = StringToTime(text);
    if (!fields)
    {
        return -1;
    }
    const int64_t wallClock = DateTimeToSeconds(fields->clock) * kMsPerSecond + fields->millisecond;
    return wallClock - ZoneToMinutes(fields->zone).value_or(0) * kMsPerMinute;
}

std::string TimeTtoDeviceISOTime(std::string_view zone, int64_t milliseconds)
{
    return Time2String(milliseconds, kExtendedMsZone, zone);
}

std::string Time2String(int64_t milliseconds, int form, std::string_view zone)
{
    return FieldsToString(ToFields(milliseconds, zone), form);
}

bool TimeTtoLocalTime(std::string& text, int zoneHours, int zoneMinutes, int64_t milliseconds)
{
    const int64_t minutesEast = int64_t{zoneHours} * 60 + zoneMinutes;
    text = TimeTtoDeviceISOTime(MinutesToZone(static_cast<int>(minutesEast % (24 * 60))), milliseconds);
    return StringToTime(text).has_value();
}

std::string String2UTC(std::string_view text)
{
    return StringToTime(text) ? TimeTtoDeviceISOTime("", ISOTimeToTimeT(text)) + "Z" : "";
}

std::string TimeT2StrDatetime(int64_t seconds)
{
    std::string text = FieldsToString({SecondsToDateTime(seconds)}, kExtended);
    std::ranges::replace(text, 'T', ' ');
    return text;
}

std::string TimeT2LocalTimeStrISO(int64_t milliseconds)
{
    return TimeTtoDeviceISOTime(MinutesToZone(XRT_GetLocalZoneMinutes(milliseconds / kMsPerSecond)), milliseconds);
}

std::optional<int> ZoneToMinutes(std::string_view zone)
{
    constexpr std::string_view kOffset = "dd:dd";
    if (zone.empty())
    {
        return 0;
    }
    if (zone.size() != kOffset.size() + 1 || (zone[0] != '+' && zone[0] != '-') || !BeginsLike(zone.substr(1), kOffset))
    {
        return std::nullopt;
    }
    const int hours = StringUtil::LeadingInt(zone.substr(1, 2));
    const int minutes = StringUtil::LeadingInt(zone.substr(4, 2));
    if (hours > 23 || minutes > 59)
    {
        return std::nullopt;
    }
    return (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

std::string MinutesToZone(int minutesEast)
{
    return Format("%c%02d:%02d", minutesEast < 0 ? '-' : '+', std::abs(minutesEast / 60), std::abs(minutesEast % 60));
}

int64_t DateTimeToSeconds(const DateTime& clock)
{
    if (!Exists(clock))
    {
        return -1;
    }
    const int64_t days = (boost::gregorian::date(clock.year, clock.month, clock.day) - Epoch()).days();
    return days * kSecondsPerDay + (clock.hour * 60 + clock.minute) * 60 + clock.second;
}

DateTime SecondsToDateTime(int64_t seconds)
{
    if (seconds == -1 || seconds < DateTimeToSeconds({kFirstYear, 1, 1}) ||
        seconds > DateTimeToSeconds({kLastYear, 12, 31, 23, 59, 59}))
    {
        return {};
    }
    const int64_t days = FloorDivide(seconds, kSecondsPerDay);
    const boost::gregorian::date date = Epoch() + boost::gregorian::days(days);
    const int ofDay = static_cast<int>(seconds - days * kSecondsPerDay);
    return {date.year(), date.month(), date.day(), ofDay / 3600, ofDay / 60 % 60, ofDay % 60};
}

} // namespace Base::TimeUtil
