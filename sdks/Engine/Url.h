#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

struct Account
{
    std::string user;
    std::string password;
};

/// scheme://user:password@host:port/path?query
struct Url
{
    std::string scheme; ///< In lower case.
    Account account;    ///< All before the authority's last "@", with its %XX decoded.
    std::string host;   ///< With the brackets of an IPv6 address.
    std::string port;
    std::string path;
    std::string query;

    /// Whether it names a camera of the folder.
    bool IsLocal() const;

    /// The last segment of the path.
    std::string Camera() const;

    /// The value of "name=" in the query, taken literally.
    std::optional<std::string> Flag(std::string_view name) const;
    void RemoveFlag(std::string_view name);

    /// The whole URL, with its login.
    std::string Text() const;
};

/// Null for a text that is no URL: one without "scheme://", with a control character, an IPv6 address that is not
/// closed or a port that no connection can have.
std::optional<Url> ParseUrl(std::string_view text);

} // namespace Engine
