#pragma once

// HTTP between two processes of this machine: 127.0.0.1 only, with time-outs, without any proxy, and without SIGPIPE.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace LocalHttp
{

inline constexpr int kStatusOk = 200;
inline constexpr int kStatusBadRequest = 400;
inline constexpr int kStatusNotFound = 404;

struct Reply
{
    int status = kStatusOk;
    std::string body; ///< JSON.
};

/// Answers one POST, on one of the server's threads.
using Handler = std::function<Reply(const std::string& path, const std::string& body)>;

/// A listening server. Its destructor returns when no handler runs any more.
class CListen
{
public:
    virtual ~CListen() = default;
};

/// Whether a URL is "http://127.0.0.1:<port>/<path>".
bool IsLocalUrl(std::string_view url);

} // namespace LocalHttp

/// Null when the port cannot be had: one that is taken is never shared.
std::unique_ptr<LocalHttp::CListen> NET_HTTPSERVER_CreateListen(int port, LocalHttp::Handler handler);

/// Posts a JSON text on a connection of its own. True when the answer is a success; its body is not read.
[[nodiscard]] bool NET_HTTPCLIENT_ShortLinkExchange(const std::string& url, const std::string& body);

/// Why the calling thread's last call failed: the system's error number, or the HTTP status of a refusal.
[[nodiscard]] int NET_UTILS_GetLastError();
/// Whether that was because nobody listens on the port.
bool NET_UTILS_WasNobodyListening();
