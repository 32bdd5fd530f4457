/*
 * Posts JSON to a server on this machine and keeps the outcome for the calling thread.
 * `NET_HTTPCLIENT_ShortLinkExchange` lets through only URLs that `IsLocalUrl` accepts, `Post`
 * makes the transfer, and `ErrorOf` turns its result into one number. That number is stored in
 * `t_lastError`, from which the two query functions answer, so they must be called on the thread
 * that posted, before its next call.
 */
#include "LocalHttp/LocalHttp.h"

#include "LocalHttp/LastError.h"

#include <curl/curl.h>

#include <cerrno>

namespace
{

// Limits the whole transfer, connecting included.
constexpr long kTimeoutMs = 3000;

// Claims to have taken everything, as libcurl breaks off a transfer whose callback answers less.
// Without a callback it would write the body to stdout.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// System errors and HTTP statuses share the number: a reply of 404 gives 404, and a refused
// connection gives ECONNREFUSED.
int ErrorOf(CURL* transfer, CURLcode result)
{
    long status = 0;
    switch (result)
    {
    case CURLE_OK:
        curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &status);
        return status == LocalHttp::kStatusOk ? 0 : static_cast<int>(status);
    case CURLE_COULDNT_CONNECT:
        return ECONNREFUSED;
    case CURLE_OPERATION_TIMEDOUT:
        return ETIMEDOUT;
    default:
        return EIO;
    }
}

int Post(const std::string& url, const std::string& body)
{
    // Declared before the transfer and so freed after it, because libcurl does not copy the list.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> transfer(curl_easy_init(), curl_easy_cleanup);
    if (!transfer || !headers)
    {
        return ENOMEM;
    }
    CURL* handle = transfer.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its time-outs, which would disturb a host with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps just the pointer, so `body` has to live until the transfer is done. The size
    // is given separately, so a zero byte does not end the text.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Discard);
    return ErrorOf(handle, curl_easy_perform(handle));
}

} // namespace

bool LocalHttp::IsLocalUrl(std::string_view url)
{
    constexpr std::string_view kOrigin = "http://127.0.0.1:";
    const size_t path = url.find_first_not_of("0123456789", kOrigin.size());
    return url.starts_with(kOrigin) && path != url.npos && path > kOrigin.size() && url[path] == '/';
}

bool NET_HTTPCLIENT_ShortLinkExchange(const std::string& url, const std::string& body)
{
    // Set on success too, so an earlier failure does not linger.
    LocalHttp::t_lastError = LocalHttp::IsLocalUrl(url) ? Post(url, body) : EINVAL;
    return LocalHttp::t_lastError == 0;
}

int NET_UTILS_GetLastError()
{
    return LocalHttp::t_lastError;
}

bool NET_UTILS_WasNobodyListening()
{
    return LocalHttp::t_lastError == ECONNREFUSED;
}
