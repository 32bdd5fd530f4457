#include "Support/Listeners.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace Test
{
namespace
{

constexpr int kBacklog = 64;
constexpr size_t kReadSize = 4096;

void Check(bool done)
{
    if (!done)
    {
        throw std::system_error(errno, std::generic_category(), "loopback listener");
    }
}

/// Reads what has come, which is never answered, to learn whether the end follows it.
bool IsClosedByPeer(int socket)
{
    std::array<char, kReadSize> bytes{};
    ssize_t count = 0;
    while ((count = recv(socket, bytes.data(), bytes.size(), MSG_DONTWAIT)) > 0)
    {}
    return count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

/// A listening socket on a free port of 127.0.0.1, which `port` gets.
int ListenOnLoopback(int flags, uint16_t& port)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    auto* const named = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    Check(listener >= 0 && bind(listener, named, size) == 0 && listen(listener, kBacklog) == 0 &&
          getsockname(listener, named, &size) == 0);
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

CSilentListener::CSilentListener()
{
    m_iListener = ListenOnLoopback(SOCK_NONBLOCK, m_uPort);
}

CSilentListener::~CSilentListener()
{
    std::ranges::for_each(m_vAccepted, close);
    close(m_iListener);
}

int CSilentListener::OpenConnections()
{
    for (int accepted = 0; (accepted = accept4(m_iListener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
    {
        m_vAccepted.push_back(accepted);
    }
    return static_cast<int>(std::ranges::count_if(m_vAccepted, [](int socket) { return !IsClosedByPeer(socket); }));
}

CHangingUpListener::CHangingUpListener()
{
    m_iListener = ListenOnLoopback(0, m_uPort);
    m_thread = std::thread([listener = m_iListener] {
        for (;;)
        {
            const int accepted = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0)
            {
                close(accepted);
            }
            else if (errno != EINTR && errno != ECONNABORTED)
            {
                return; // The listener is shut down.
            }
        }
    });
}

CHangingUpListener::~CHangingUpListener()
{
    shutdown(m_iListener, SHUT_RDWR); // Ends the wait in accept4.
    m_thread.join();
    close(m_iListener);
}

} // namespace Test
