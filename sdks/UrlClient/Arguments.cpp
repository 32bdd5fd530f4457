#include "UrlClient/Arguments.h"

#include "Base/StringUtil.h"
#include "Engine/EntryPoint.h"
#include "Engine/Times.h"
#include "Runtime/BoundedCopy.h"

namespace UrlClient
{

std::string TimeText(const QVTime* time)
{
    if (time == nullptr)
    {
        return {};
    }
    return Base::Format("%04u%02u%02uT%02u%02u%02u", time->dwYear, time->dwMonth, time->dwDay, time->dwHour,
                        time->dwMinutes, time->dwSeconds);
}

std::string TimeText(const char* text)
{
    return Base::BoundedText(text, QV_TIME_SIZE);
}

bool IsGiven(std::string_view timeText)
{
    const std::string_view date = timeText.substr(0, timeText.find('T'));
    return date.find_first_not_of("0-") != std::string_view::npos;
}

bool ReadTime(std::string_view timeText, int defaultZone, std::optional<int64_t>& timeMs)
{
    const std::optional<Engine::ZonedTime> time = Engine::ParseTime(timeText, defaultZone);
    timeMs = time ? std::optional(time->timeMs) : std::nullopt;
    return time || !IsGiven(timeText);
}

int ZoneOf(std::string_view timeText)
{
    return Engine::ParseTime(timeText, 0).value_or(Engine::ZonedTime{}).zoneMinutes;
}

Engine::Account Login(const char* user, const char* password)
{
    return {Base::TextOrEmpty(user), Base::TextOrEmpty(password)};
}

Engine::Status DescribeLastFailure(char* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
    {
        return Engine::Error::BadArgument;
    }
    // A longer text is cut to the caller's room, which is what the caller asked for.
    static_cast<void>(XRT_Strcpy_s({buffer, static_cast<size_t>(size)}, Engine::LastFailure().Text()));
    return {};
}

} // namespace UrlClient
