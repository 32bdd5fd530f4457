#pragma once

#include <map>
#include <string>

namespace Base::Error
{

/// A failure or a source's message, with whatever is known about it. Readers take the code from `second`.
struct ErrorCode
{
    ErrorCode() = default;
    /// A failure with that code. `group` and `detail` say where it arose, as in (0, 0, code) or (2, 101, code).
    ErrorCode(int group, int detail, int code) : first(group), second(code), third(detail) {}
    ErrorCode(int group, int code, std::string description) : first(group), second(code), text(std::move(description))
    {}

    int first = 0;  ///< A source's message code.
    int second = 0; ///< The error code, or the value of a message.
    int third = 0;
    std::string text;
    std::map<std::string, std::string> extraTexts;
    std::string fourthText; ///< Of a stream-key message: the key.
    std::string fifthText;  ///< Of a stream-key message: the key's version.
};

/// The last error is kept for each thread.
void SetLastError(ErrorCode error);
ErrorCode GetLastError();

/// Stores (0, 0, code).
inline void SetLastError(int code)
{
    SetLastError(ErrorCode(0, 0, code));
}

} // namespace Base::Error
