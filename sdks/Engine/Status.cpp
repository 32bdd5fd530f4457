#include "Engine/Status.h"

#include <algorithm>

namespace Engine
{
namespace
{

constexpr std::pair<Error, const char*> kTexts[] = {
    {Error::None, ""},
    {Error::BadArgument, "An argument is missing or malformed."},
    {Error::BadHandle, "There is no such handle."},
    {Error::NotInitialised, "The library has not been started."},
    {Error::NotLoggedIn, "There is no such login."},
    {Error::WrongState, "The call does not fit the session's state."},
    {Error::NotSupported, "This is not supported."},
    {Error::Unauthorized, "The login was refused."},
    {Error::UnknownCamera, "There is no such camera."},
    {Error::NoCameraFolder, "There is no folder of cameras."},
    {Error::NoVideo, "The camera gives no H.264 or H.265 video."},
    {Error::NoRecording, "Nothing was recorded at that time."},
    {Error::Unreachable, "The camera cannot be reached."},
    {Error::Timeout, "The camera does not answer."},
    {Error::Broken, "The stream is broken."},
    {Error::BufferTooSmall, "The buffer is too small."},
    {Error::NoResources, "Memory, threads or temporary space are short."},
};

} // namespace

Status::Status(int32_t injectedCode, std::string text)
    : m_error(Error::Injected), m_iInjectedCode(injectedCode), m_strInjectedText(std::move(text))
{}

int32_t Status::Code(std::span<const ErrorCode> table, int32_t other) const
{
    if (m_error == Error::None || m_error == Error::Injected)
    {
        return m_iInjectedCode;
    }
    const auto row = std::ranges::find(table, m_error, &ErrorCode::error);
    return row != table.end() ? row->code : other;
}

std::string Status::Text() const
{
    const auto* row = std::ranges::find(kTexts, m_error, &std::pair<Error, const char*>::first);
    return row != std::end(kTexts) ? row->second : m_strInjectedText;
}

} // namespace Engine
