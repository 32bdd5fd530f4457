#pragma once

#include "Engine/Status.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <variant>

namespace Engine
{

/// An argument as a test reads it back.
struct Argument
{
    Argument(std::integral auto number) : value(static_cast<int64_t>(number)) {}
    Argument(const char* text) : value(text != nullptr ? text : "") {}
    Argument(std::string_view text) : value(text) {}
    Argument(const std::string& text) : value(text) {}

    std::variant<int64_t, std::string_view> value;
};

/// The frame of every entry point of an SDK. It shows the call to a watching test, which may fail it. Else it runs
/// `body`, and lets no exception out. A failure becomes the thread's last one. Leave handles out of `arguments`.
///
///     return Engine::Call(__func__, {rate}, [&] { return ChangeRate(handle, rate); }).Code(kCodes, kOtherError);
Status Call(std::string_view name, std::initializer_list<Argument> arguments, const std::function<Status()>& body);

/// The calling thread's last failure in this SDK. Success leaves it as it is.
Status LastFailure();
void SetLastFailure(const Status& failure);

/// For an SDK's finaliser: stops every session, also one that is still connecting, and joins their threads.
void StopAllSessions();

} // namespace Engine
