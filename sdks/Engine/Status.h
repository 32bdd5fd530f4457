#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine
{

enum class Error
{
    None,
    BadArgument,
    BadHandle,
    NotInitialised,
    NotLoggedIn,
    WrongState, ///< The call does not fit what the session is doing, or a stop came in between.
    NotSupported,
    Unauthorized,
    UnknownCamera,
    NoCameraFolder, ///< The folder that the cameras would be in does not exist.
    NoVideo,        ///< The camera gives no H.264 or H.265.
    NoRecording,    ///< Nothing was recorded at that time.
    Unreachable,
    Timeout, ///< No answer to a connect, or a stream that fell silent.
    Broken,
    BufferTooSmall,
    NoResources,
    Injected, ///< A test asked for it, and gave the code.
};

/// One row of an SDK's table of codes.
struct ErrorCode
{
    Error error;
    int32_t code;
};

/// How a call ended. `return Error::BadArgument;` makes one, and `return {};` is success. No caller drops one unseen.
class [[nodiscard]] Status
{
public:
    Status(Error error = Error::None) : m_error(error) {}
    Status(int32_t injectedCode, std::string text);

    bool Ok() const { return m_error == Error::None; }
    Error GetError() const { return m_error; }

    /// The SDK's code: 0 for success, the test's for an injected failure, and `other` for what `table` lacks.
    [[nodiscard]] int32_t Code(std::span<const ErrorCode> table, int32_t other) const;

    /// In plain words. It never holds a URL or a secret.
    std::string Text() const;

private:
    Error m_error;
    int32_t m_iInjectedCode = 0;
    std::string m_strInjectedText;
};

} // namespace Engine
