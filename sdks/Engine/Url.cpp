#include "Engine/Url.h"

#include "Engine/CameraFolder.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace Engine
{
namespace
{

constexpr std::string_view kSchemeEnd = "://";
/// Which libcurl also takes for no host in a file URL.
constexpr std::string_view kStandInHost = "localhost";

/// Any scheme: the SDKs hand the URL to libavformat or keep it for themselves, and libcurl never fetches it.
constexpr unsigned kReadFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS;

struct UrlHandleDeleter
{
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

/// The part, or empty where the URL has none. `flags` may ask for its %XX decoded.
std::string PartOf(CURLU* handle, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    std::string value = curl_url_get(handle, part, &text, flags) == CURLUE_OK ? text : "";
    curl_free(text);
    return value;
}

/// Takes all before the first `separator` off the front of `text`, and the separator too.
std::string_view TakeUntil(std::string_view& text, char separator)
{
    const std::string_view front = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(front.size() + 1, text.size()));
    return front;
}

/// libcurl ends the login at its first "@", and we at its last, as a password may hold one.
std::string EscapeLoginAts(std::string_view text)
{
    const size_t authorityBegin = text.find(kSchemeEnd) + kSchemeEnd.size();
    const size_t authorityEnd = text.find_first_of("/?#", authorityBegin);
    const size_t loginEnd = text.substr(0, authorityEnd).rfind('@');
    std::string escaped(text.substr(0, authorityBegin));
    for (size_t at = authorityBegin; at < text.size(); ++at)
    {
        const bool inLogin = loginEnd != std::string_view::npos && at < loginEnd;
        escaped += inLogin && text[at] == '@' ? std::string("%40") : std::string(1, text[at]);
    }
    return escaped;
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
    const UrlHandle handle(curl_url());
    const auto set = [&](CURLUPart part, const std::string& value, unsigned flags = 0) {
        return value.empty() || curl_url_set(handle.get(), part, value.c_str(), kReadFlags | flags) == CURLUE_OK;
    };
    const bool made = handle && set(CURLUPART_SCHEME, scheme) && set(CURLUPART_HOST, host) &&
                      set(CURLUPART_PORT, port) && set(CURLUPART_PATH, path.empty() ? "/" : path) &&
                      set(CURLUPART_QUERY, query) &&
                      (account.user.empty() || (set(CURLUPART_USER, account.user, CURLU_URLENCODE) &&
                                                set(CURLUPART_PASSWORD, account.password, CURLU_URLENCODE)));
    return made ? PartOf(handle.get(), CURLUPART_URL) : "";
}

std::optional<Url> ParseUrl(std::string_view text)
{
    // A line break could end a request to the camera, and begin another.
    const bool hasControls = std::ranges::any_of(text, [](unsigned char letter) { return std::iscntrl(letter) != 0; });
    const size_t schemeEnd = text.find(kSchemeEnd);
    const UrlHandle handle(curl_url());
    if (hasControls || schemeEnd == std::string_view::npos || !handle)
    {
        return std::nullopt;
    }
    const size_t authorityBegin = schemeEnd + kSchemeEnd.size();
    const bool namesNoHost =
        text.find_first_of("/?#", authorityBegin) == authorityBegin || text.size() == authorityBegin;
    // libcurl refuses a URL without a host, or takes the path's first segment for one. It reads it with a stand-in,
    // and the caller, who knows whether the scheme needs a host, judges it.
    const std::string readable = namesNoHost ? std::string(text.substr(0, authorityBegin)) + std::string(kStandInHost) +
                                                   std::string(text.substr(authorityBegin))
                                             : EscapeLoginAts(text);
    if (curl_url_set(handle.get(), CURLUPART_URL, readable.c_str(), kReadFlags) != CURLUE_OK)
    {
        return std::nullopt;
    }
    Url url{.scheme = PartOf(handle.get(), CURLUPART_SCHEME),
            .account = {PartOf(handle.get(), CURLUPART_USER, CURLU_URLDECODE),
                        PartOf(handle.get(), CURLUPART_PASSWORD, CURLU_URLDECODE)},
            .host = namesNoHost ? "" : PartOf(handle.get(), CURLUPART_HOST),
            .port = PartOf(handle.get(), CURLUPART_PORT),
            .path = PartOf(handle.get(), CURLUPART_PATH),
            .query = PartOf(handle.get(), CURLUPART_QUERY)};
    return url;
}

} // namespace Engine
