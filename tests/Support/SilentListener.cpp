#include "Support/SilentListener.h"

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
        throw std::system_error(errno, std::generic_category(), "silent listener");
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

} // namespace

CSilentListener::CSilentListener() : m_iListener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
{
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    auto* const named = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    Check(m_iListener >= 0 && bind(m_iListener, named, size) == 0 && listen(m_iListener, kBacklog) == 0 &&
          getsockname(m_iListener, named, &size) == 0);
    m_uPort = ntohs(address.sin_port);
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

} // namespace Test
