#pragma once

#include <chrono>
#include <functional>

namespace Test
{

/// Long enough for an overloaded machine under a sanitizer. Only a failing test ever waits it out.
inline constexpr std::chrono::milliseconds kDeadline = std::chrono::seconds(60);

/// Polls `condition` until it holds. False if the deadline passes first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kDeadline);

/// Polls `condition` for all of `period`, to show that something does not happen. False as soon as it fails.
[[nodiscard]] bool HoldsFor(const std::function<bool()>& condition,
                            std::chrono::milliseconds period = std::chrono::milliseconds(300));

} // namespace Test
