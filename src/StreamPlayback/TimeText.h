#pragma once

// Reading the time texts of a request into the fields that the SDKs want.

#include "quorvid/types.h"

#include <optional>
#include <string_view>

namespace PlaybackLogical
{

/// A zone, east of UTC. West of it both fields are negative.
struct UtcDiff
{
    int hours = 0;
    int minutes = 0;
};

/// A time as its text has it: no zone is applied, and no range checked.
struct TimeFields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool extended = false; ///< The text had dashes and colons.
    std::optional<UtcDiff> zone;
};

/// Reads "20210102T121314", or "2021-01-02T12:13:14" with perhaps ".500" and "+08:00" after it. A field that is missing
/// or no number is 0.
TimeFields ReadTimeText(std::string_view text);

/// The same as a record, without the milliseconds and the zone.
QVTime ReadTimeRecord(std::string_view text);

/// Reads a zone such as "+8:00" or "-03:30". Nothing when the text has no sign with a number after it.
std::optional<UtcDiff> GetUtcDiff(std::string_view text);

/// Whether key-frame extraction may be switched at this time: it is compact, or extended in full. Null is not.
bool IsExtractionTime(const char* text);

} // namespace PlaybackLogical
