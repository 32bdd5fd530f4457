#pragma once

// What callers give, in the engine's terms.

#include "Engine/Status.h"
#include "Engine/Url.h"
#include "quorvid/types.h"

#include <optional>
#include <string>

namespace UrlClient
{

/// Records and texts both travel as text. Null is empty, which like all zeros means that no time is given.
std::string TimeText(const QVTime* time);
std::string TimeText(const char* text);

bool IsGiven(std::string_view timeText);

/// Leaves `timeMs` empty when no time is given. False for a text that is no time.
[[nodiscard]] bool ReadTime(std::string_view timeText, int defaultZone, std::optional<int64_t>& timeMs);

/// The zone that the text names, else UTC.
int ZoneOf(std::string_view timeText);

Engine::Account Login(const char* user, const char* password);

/// Writes the text of the thread's last failure, cut to fit. It does not count as a call, so that failure stays.
Engine::Status DescribeLastFailure(char* buffer, int32_t size);

} // namespace UrlClient
