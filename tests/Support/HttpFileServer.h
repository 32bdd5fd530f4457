#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Test
{

enum class HttpLogin
{
    None,
    Basic,
    Digest,
    Signature ///< The Authorization header must be the resource's password, as it stands.
};

/// A file, and how the server behaves when it is asked for it, by GET or POST.
struct HttpResource
{
    std::string file;
    int status = 200;       ///< The file goes with any status, as an error page does.
    std::string redirectTo; ///< If not empty, the answer is a redirect to this URL.
    HttpLogin login = HttpLogin::None;
    std::string user;
    std::string password;
    bool withLength = true;           ///< If not, the body ends when the connection does.
    size_t dribbledBytes = 0;         ///< So many of the first bytes come a few at a time.
    std::optional<size_t> cutAfter;   ///< The connection is closed after so many bytes.
    std::optional<size_t> stallAfter; ///< Nothing more comes after so many bytes.
};

struct HttpRequest
{
    std::string method;
    std::string target; ///< The path with its query.
    std::map<std::string, std::string> headers;
    std::string body;
};

/// An HTTP server on loopback. It waits for a client that does not read for as long as that lasts. Thread-safe.
class CHttpFileServer
{
public:
    CHttpFileServer();
    ~CHttpFileServer();

    /// Offers the resource as "/<name>", whatever the query, and answers its URL.
    std::string Serve(const std::string& name, HttpResource resource);
    /// A name that is not served gives 404, with a page.
    std::string Url(const std::string& name) const;

    /// All so far, oldest first.
    std::vector<HttpRequest> Requests() const;

private:
    class CServer;

    const std::unique_ptr<CServer> m_pServer;
};

} // namespace Test
