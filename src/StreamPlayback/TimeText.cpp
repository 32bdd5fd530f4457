/*
 * Cuts the fields of a time out of its text, and judges whether a text suits key-frame extraction.
 * A dash after the year decides between two tables of fixed positions, and the separators in
 * between are not checked. Cuts are clamped to the text, so a short one yields zeros. A zone is
 * found by its sign and kept beside the fields, not applied to them.
 */
#include "StreamPlayback/TimeText.h"

#include "Base/StringUtil.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace PlaybackLogical
{
namespace
{

/// Where month, day, hour, minute and second begin, and where the seconds end.
struct Layout
{
    std::array<std::size_t, 5> fields;
    std::size_t end;
};

constexpr Layout kCompact{{4, 6, 9, 11, 13}, 15};
constexpr Layout kExtended{{5, 8, 11, 14, 17}, 19};
constexpr std::size_t kYearSize = 4;
constexpr std::size_t kFieldSize = 2;
constexpr std::size_t kMillisecondSize = 3;
constexpr std::size_t kSecondDash = 7;
constexpr std::size_t kFullSize = std::string_view("2016-10-10T00:00:00.000+08:00").size();

std::string_view From(std::string_view text, std::size_t position)
{
    // substr throws when it starts past the end. The clamp also turns the npos of a failed find
    // into an empty view.
    return text.substr(std::min(position, text.size()));
}

int Number(std::string_view text, std::size_t position, std::size_t size)
{
    return Base::StringUtil::LeadingInt(From(text, position).substr(0, size));
}

} // namespace

TimeFields ReadTimeText(std::string_view text)
{
    TimeFields time;
    time.extended = From(text, kYearSize).starts_with('-');
    const Layout& layout = time.extended ? kExtended : kCompact;

    time.year = Number(text, 0, kYearSize);
    auto position = layout.fields.begin();
    for (int* const field : {&time.month, &time.day, &time.hour, &time.minute, &time.second})
    {
        *field = Number(text, *position++, kFieldSize);
    }

    if (time.extended)
    {
        const std::string_view rest = From(text, layout.end);
        time.millisecond = rest.starts_with('.') ? Number(rest, 1, kMillisecondSize) : 0;
        // Just the text behind the seconds is searched, as the dashes of the date would pass for a
        // sign.
        time.zone = GetUtcDiff(rest);
    }
    return time;
}

QVTime ReadTimeRecord(std::string_view text)
{
    const TimeFields fields = ReadTimeText(text);
    const auto word = [](int field) { return static_cast<std::uint32_t>(field); };
    return {word(fields.year), word(fields.month),  word(fields.day),
            word(fields.hour), word(fields.minute), word(fields.second)};
}

std::optional<UtcDiff> GetUtcDiff(std::string_view text)
{
    const std::string_view zone = From(text, text.find_first_of("+-"));
    if (zone.size() < 2 || std::isdigit(static_cast<unsigned char>(zone[1])) == 0)
    {
        return std::nullopt;
    }
    const int sign = zone.front() == '+' ? 1 : -1;
    const std::string_view minutes = From(zone, zone.find(':'));
    // "-03:30" gives -3 and -30, and "+8:00" gives 8 because the number stops at the colon.
    // Without a colon, as in "+08", the minutes are 0.
    return UtcDiff{sign * Number(zone, 1, kFieldSize), sign * Number(minutes, 1, kFieldSize)};
}

bool IsExtractionTime(const char* text)
{
    const std::string_view time = Base::TextOrEmpty(text);
    if (time.size() < kCompact.end || time.size() > kFullSize)
    {
        return false;
    }
    // The length test above makes both indexes valid. "2021-01-02T12:13:14" is extended but has 19
    // characters instead of 29, so it is refused.
    const bool extended = time[kYearSize] == '-' && time[kSecondDash] == '-';
    return !extended || time.size() == kFullSize;
}

} // namespace PlaybackLogical
