/*
 * Serves files over HTTP on the loopback address and can misbehave on request: ask for a login,
 * redirect, send slowly, stop short or stall. A test registers resources by name and gets their
 * URLs; `httplib` calls `Answer` on its own threads, which notes the request, copies the resource
 * and then refuses, redirects or sends. The resources and the notes are shared between those
 * threads and the test under one mutex, which is not held while a file is sent. The destructor
 * first tells running transfers to end and then waits for the server's thread.
 */
#include "Support/HttpFileServer.h"

#include "Support/Wait.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace Test
{
namespace
{

using namespace std::chrono_literals;

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kContentType = "application/octet-stream";
constexpr int kUnauthorized = 401;
constexpr int kNotFound = 404;
constexpr size_t kPieceSize = 16 * 1024;
constexpr size_t kDribbleSize = 7;
constexpr auto kDribblePause = 10ms;
constexpr auto kWriteWait = 250ms;
const std::string kRealm = "recordings";
const std::string kNonce = "5f3c9d";
const std::string kErrorPage = "<html><body>This page is long enough to be taken for a stream's head.</body></html>";

std::string Md5(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);

    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
    {
        // The high half of the byte comes first: 0x5f becomes "5f".
        hex += {"0123456789abcdef"[digest[i] >> 4], "0123456789abcdef"[digest[i] & 0xF]};
    }
    return hex;
}

bool IsLoggedIn(const httplib::Request& request, const HttpResource& resource)
{
    const std::string given = request.get_header_value("Authorization");
    switch (resource.login)
    {
    case HttpLogin::Basic:
        return given == httplib::make_basic_authentication_header(resource.user, resource.password).second;
    case HttpLogin::Digest:
    {
        const std::string account = Md5(resource.user + ':' + kRealm + ':' + resource.password);
        // The form of Digest without "qop", which the challenge does not offer, so the client adds
        // no counter or nonce of its own. The nonce is fixed, and the proof depends on the method
        // and on the target with its query.
        const std::string proof = Md5(account + ':' + kNonce + ':' + Md5(request.method + ':' + request.target));
        return given.starts_with("Digest ") && given.find(proof) != std::string::npos;
    }
    case HttpLogin::Signature:
        // The whole header has to equal the password; the user is not looked at.
        return given == resource.password;
    default:
        return true;
    }
}

void AskForLogin(HttpLogin login, httplib::Response& response)
{
    response.status = kUnauthorized;
    response.set_content(kErrorPage, "text/html");
    // For `Signature` the answer is a bare 401 without a challenge.
    if (login == HttpLogin::Basic)
    {
        response.set_header("WWW-Authenticate", "Basic realm=\"" + kRealm + '"');
    }
    else if (login == HttpLogin::Digest)
    {
        response.set_header("WWW-Authenticate", "Digest realm=\"" + kRealm + "\", nonce=\"" + kNonce + '"');
    }
}

} // namespace

// Kept out of the header, so that those who include it need not include `httplib`.
class CHttpFileServer::CServer
{
public:
    CServer()
    {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        };
        m_server.Get(".*", answer).Post(".*", answer);
        // One request for each connection, so a client has to connect anew every time. Without the
        // delay of small packets, dribbled pieces leave as they are written.
        m_server.set_keep_alive_max_count(1).set_tcp_nodelay(true).set_write_timeout(kWriteWait);
        // Binding here, before the thread starts, fixes the port by the time the constructor
        // returns. It does not change afterwards, so `Port` needs no lock.
        m_iPort = m_server.bind_to_any_port(kLoopback);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop that comes before this would be lost.
        std::ignore = WaitUntil([this] { return m_server.is_running(); });
    }

    ~CServer()
    {
        // Must come before the join: a transfer that stalls or waits for room watches this flag,
        // and the server's thread ends only after its transfers.
        m_bStopping = true;
        m_server.stop();
        m_thread.join();
    }

    int Port() const { return m_iPort; }

    void Serve(const std::string& path, HttpResource resource)
    {
        const std::scoped_lock lock(m_mtxState);
        // Replaces an earlier resource of that path. Answers under way go on with their copy of
        // the old one.
        m_mResources[path] = std::move(resource);
    }

    std::vector<HttpRequest> Requests() const
    {
        const std::scoped_lock lock(m_mtxState);
        return m_vRequests;
    }

private:
    std::optional<HttpResource> Receive(const httplib::Request& request)
    {
        const std::scoped_lock lock(m_mtxState);
        // Noted before anything is decided, so requests that end in 404 or 401 are among them too.
        m_vRequests.push_back(
            {request.method, request.target, {request.headers.begin(), request.headers.end()}, request.body});
        // Looked up by the path without the query, whereas the note above keeps the full target.
        const auto found = m_mResources.find(request.path);
        return found != m_mResources.end() ? std::optional(found->second) : std::nullopt;
    }

    void Answer(const httplib::Request& request, httplib::Response& response)
    {
        const std::optional<HttpResource> resource = Receive(request);
        // The order matters: a redirect is given only to a client that has logged in.
        if (!resource)
        {
            response.status = kNotFound;
            response.set_content(kErrorPage, "text/html");
        }
        else if (!IsLoggedIn(request, *resource))
        {
            AskForLogin(resource->login, response);
        }
        else if (!resource->redirectTo.empty())
        {
            response.set_redirect(resource->redirectTo);
        }
        else
        {
            OfferFile(*resource, response);
        }
    }

    // A test may remove its file while a player that it has let go of still asks for it.
    void OfferFile(const HttpResource& resource, httplib::Response& response) const
    {
        std::error_code gone;
        const uintmax_t size = std::filesystem::file_size(resource.file, gone);
        if (gone)
        {
            response.status = kNotFound;
            return;
        }
        response.status = resource.status;
        if (resource.withLength)
        {
            // The full size is announced even if the resource is cut or stalls, so the client can
            // tell that bytes are lacking. `SendFile` begins at the file's start at every call and
            // therefore has to send the whole body in one.
            response.set_content_provider(
                size, kContentType,
                [this, resource](size_t, size_t, httplib::DataSink& sink) { return SendFile(resource, sink); });
            return;
        }
        // Without a length, the close of the connection is what marks the end of the body.
        response.set_content_provider(kContentType, [this, resource](size_t, httplib::DataSink& sink) {
            SendFile(resource, sink);
            return false; // Closes the connection.
        });
    }

    /// Whether all of it was sent.
    bool SendFile(const HttpResource& resource, httplib::DataSink& sink) const
    {
        std::error_code gone;
        const size_t size = std::filesystem::file_size(resource.file, gone);
        if (gone)
        {
            return false;
        }
        // The smallest wins: a file of 100000 bytes with a cut after 50000 ends at 50000, and the
        // result is false.
        const size_t end = std::min({size, resource.cutAfter.value_or(size), resource.stallAfter.value_or(size)});
        std::ifstream file(resource.file, std::ios::binary);
        std::vector<char> piece;

        for (size_t sent = 0; sent < end; sent += piece.size())
        {
            const bool dribbles = sent < resource.dribbledBytes;
            // A dribbled piece is not shortened at the limit: with 10 dribbled bytes and 20 to
            // send, the pieces are 7, 7 and 6, and the first two are followed by a pause.
            piece.resize(std::min(end - sent, dribbles ? kDribbleSize : kPieceSize));
            // Waiting for room before the write lets a slow reader take its time; the write alone
            // would fail after `kWriteWait`.
            if (!file.read(piece.data(), std::ssize(piece)) || !WaitForRoom(sink) ||
                !sink.write(piece.data(), piece.size()))
            {
                return false;
            }
            std::this_thread::sleep_for(dribbles ? kDribblePause : 0ms);
        }

        if (resource.stallAfter)
        {
            // Keeps the connection open and silent until the server stops, the client goes or the
            // wait runs out.
            std::ignore = WaitUntil([&] { return m_bStopping || !sink.is_writable(); });
        }
        return end == size;
    }

    /// The sink gives up at once on a client that has gone, and after kWriteWait on one that does not read.
    bool WaitForRoom(const httplib::DataSink& sink) const
    {
        while (!m_bStopping)
        {
            const auto began = std::chrono::steady_clock::now();
            if (sink.is_writable())
            {
                return true;
            }
            // A refusal in less than 125 ms means that the client has gone. A slower one means
            // that its buffer is full, and the loop asks again.
            if (std::chrono::steady_clock::now() - began < kWriteWait / 2)
            {
                break;
            }
        }
        return false;
    }

    httplib::Server m_server;
    int m_iPort = 0;
    std::atomic<bool> m_bStopping = false;
    std::thread m_thread;

    mutable std::mutex m_mtxState; ///< Guards the two below.
    std::map<std::string, HttpResource> m_mResources;
    std::vector<HttpRequest> m_vRequests;
};

CHttpFileServer::CHttpFileServer() : m_pServer(std::make_unique<CServer>()) {}

// Defined here, where `CServer` is complete, as `std::unique_ptr` needs that to delete it.
CHttpFileServer::~CHttpFileServer() = default;

std::string CHttpFileServer::Serve(const std::string& name, HttpResource resource)
{
    m_pServer->Serve('/' + name, std::move(resource));
    // The name goes in without a leading slash, which `Serve` and `Url` add alike.
    return Url(name);
}

std::string CHttpFileServer::Url(const std::string& name) const
{
    return std::string("http://") + kLoopback + ':' + std::to_string(m_pServer->Port()) + '/' + name;
}

std::vector<HttpRequest> CHttpFileServer::Requests() const
{
    return m_pServer->Requests();
}

} // namespace Test
