#include "Engine/Url.h"

#include "Engine/CameraFolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine
{
namespace
{

constexpr auto npos = std::string_view::npos;
constexpr unsigned kMaxPort = 65535;

/// Takes all before the first `separator` off the front of `text`, and the separator too.
std::string_view TakeUntil(std::string_view& text, char separator)
{
    const std::string_view front = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(front.size() + 1, text.size()));
    return front;
}

std::string Unescape(std::string_view text)
{
    constexpr size_t kDigits = 2;
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at)
    {
        const char* digits = &text[at] + 1;
        unsigned char code = 0;
        const bool isEscape = text[at] == '%' && at + kDigits < text.size() &&
                              std::from_chars(digits, digits + kDigits, code, 16).ptr == digits + kDigits;
        plain += isEscape ? static_cast<char>(code) : text[at];
        at += isEscape ? kDigits : 0;
    }
    return plain;
}

std::string Escape(std::string_view text)
{
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char letter : text)
    {
        escaped += std::isalnum(letter) != 0 ? std::string(1, static_cast<char>(letter))
                                             : std::string{'%', kHexDigits[letter >> 4], kHexDigits[letter & 0xF]};
    }
    return escaped;
}

/// Empty, or a number that a port can have.
bool IsPort(std::string_view text)
{
    unsigned port = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    return text.empty() || (error == std::errc{} && stop == end && port <= kMaxPort);
}

/// False for one that names no host and port that a connection could go to.
bool ReadAuthority(std::string_view authority, Url& url)
{
    if (const size_t at = authority.rfind('@'); at != npos)
    {
        std::string_view login = authority.substr(0, at);
        url.account.user = Unescape(TakeUntil(login, ':'));
        url.account.password = Unescape(login);
        authority.remove_prefix(at + 1);
    }
    const size_t colon = authority.ends_with(']') ? npos : authority.rfind(':');
    url.host = authority.substr(0, colon);
    url.port = colon != npos ? authority.substr(colon + 1) : "";
    return url.host.starts_with('[') == url.host.ends_with(']') && IsPort(url.port);
}

} // namespace

bool Url::IsLocal() const
{
    return host == kLocalAddress;
}

std::string Url::Camera() const
{
    return path.substr(path.rfind('/') + 1);
}

std::optional<std::string> Url::Flag(std::string_view name) const
{
    for (std::string_view rest = query; !rest.empty();)
    {
        std::string_view flag = TakeUntil(rest, '&');
        if (TakeUntil(flag, '=') == name)
        {
            return std::string(flag);
        }
    }
    return std::nullopt;
}

void Url::RemoveFlag(std::string_view name)
{
    std::string kept;
    for (std::string_view rest = query; !rest.empty();)
    {
        const std::string_view flag = TakeUntil(rest, '&');
        if (flag.substr(0, flag.find('=')) != name)
        {
            kept.append(kept.empty() ? "" : "&").append(flag);
        }
    }
    query = kept;
}

std::string Url::Text() const
{
    const std::string login = account.user.empty() ? "" : Escape(account.user) + ':' + Escape(account.password) + '@';
    return scheme + "://" + login + host + (port.empty() ? "" : ":") + port + path + (query.empty() ? "" : "?") + query;
}

std::optional<Url> ParseUrl(std::string_view text)
{
    // A line break could end a request to the camera, and begin another.
    const bool hasControls = std::ranges::any_of(text, [](unsigned char letter) { return std::iscntrl(letter) != 0; });
    Url url;
    url.scheme = TakeUntil(text, ':');
    if (hasControls || url.scheme.empty() || !text.starts_with("//"))
    {
        return std::nullopt;
    }
    std::ranges::transform(url.scheme, url.scheme.begin(), [](unsigned char letter) { return std::tolower(letter); });
    text.remove_prefix(2);

    const std::string_view authority = text.substr(0, text.find_first_of("/?"));
    if (!ReadAuthority(authority, url))
    {
        return std::nullopt;
    }
    text.remove_prefix(authority.size());
    url.path = TakeUntil(text, '?');
    url.query = text;
    return url;
}

} // namespace Engine
