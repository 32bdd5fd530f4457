#include "LocalHttp/LocalHttp.h"

#include "LocalHttp/LastError.h"
#include "Runtime/Event.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <httplib.h>
#include <signal.h>

namespace LocalHttp
{
namespace
{

constexpr int kHighestPort = 65535;
// Two requests may be answered at once, so the handler must bear being called from two threads.
constexpr size_t kWorkerThreads = 2;
constexpr size_t kLargestBody = 1 << 20;
constexpr time_t kTimeoutSeconds = 2;

/// cpp-httplib's server ignores SIGPIPE for the whole process, so the host's setting is put back. The server's threads
/// are safe without that: they inherit the signal mask of an XRT_Thread.
std::unique_ptr<httplib::Server> MakeServer()
{
    static CMutex mutex{ELockRank::HttpServerStart};
    // Two starts at once could mix: the second would read the ignored SIGPIPE as the host's
    // setting, and put that back last.
    const CScopedLock lock(mutex);
    struct sigaction hostsAction = {};
    sigaction(SIGPIPE, nullptr, &hostsAction);
    auto server = std::make_unique<httplib::Server>();
    sigaction(SIGPIPE, &hostsAction, nullptr);
    return server;
}

/// In place of cpp-httplib's SO_REUSEPORT, which would share a port that is taken.
void ReuseOnlyClosedPorts(int socket)
{
    const int yes = 1;
    // On Linux this allows a port whose old connections are still fading out, but not one on which
    // another socket listens.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

class CServer final : public CListen
{
public:
    explicit CServer(Handler handler)
    {
        // cpp-httplib calls this on the server's thread as it begins to listen, and deletes the
        // pool itself.
        m_pServer->new_task_queue = [this] {
            m_hRunning.Set(); // From here on the server heeds a stop.
            return new httplib::ThreadPool(kWorkerThreads);
        };
        m_pServer->set_socket_options(ReuseOnlyClosedPorts)
            .set_keep_alive_max_count(1)
            .set_keep_alive_timeout(kTimeoutSeconds)
            .set_read_timeout(kTimeoutSeconds)
            .set_write_timeout(kTimeoutSeconds)
            .set_payload_max_length(kLargestBody);
        m_pServer->Post(".*",
                        [answer = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
                            const Reply reply = answer(request.path, request.body);
                            response.status = reply.status;
                            response.set_content(reply.body, "application/json");
                        });
    }

    ~CServer() override
    {
        // Ends the accepting of connections. `listen_after_bind` then returns after the pool has
        // finished its requests, and the join waits for that. So a handler must not destroy its
        // own server: it would wait for itself.
        m_pServer->stop();
        m_thread.Join();
    }

    bool Listen(int port)
    {
        // The thread is started only after the port has been bound.
        if (!m_pServer->bind_to_port("127.0.0.1", port) || !m_thread.Start("qv-http", [this] { Serve(); }))
        {
            return false;
        }
        // A stop that came before the server runs would be lost, and the destructor's join would
        // then not end.
        m_hRunning.Wait();
        return true;
    }

private:
    void Serve() { m_pServer->listen_after_bind(); }

    XRT_Event m_hRunning;
    std::unique_ptr<httplib::Server> m_pServer = MakeServer();
    XRT_Thread m_thread;
};

} // namespace
} // namespace LocalHttp

std::unique_ptr<LocalHttp::CListen> NET_HTTPSERVER_CreateListen(int port, LocalHttp::Handler handler)
{
    // Port 0 is refused too: the system would choose a port, and the caller would not learn which.
    if (port < 1 || port > LocalHttp::kHighestPort)
    {
        LocalHttp::t_lastError = EINVAL;
        return nullptr;
    }
    auto server = std::make_unique<LocalHttp::CServer>(std::move(handler));
    if (!server->Listen(port))
    {
        LocalHttp::t_lastError = errno;
        return nullptr;
    }
    return server;
}
