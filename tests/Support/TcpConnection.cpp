#include "Support/TcpConnection.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace Test
{
namespace
{

int Checked(long result)
{
    if (result < 0)
    {
        throw std::system_error(errno, std::generic_category(), "loopback connection");
    }
    return static_cast<int>(result);
}

sockaddr_in Loopback(uint16_t port)
{
    return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
}

int NewSocket()
{
    return Checked(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

uint16_t PortOf(int socket)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    Checked(getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size));
    return ntohs(address.sin_port);
}

} // namespace

CTcpConnection::CTcpConnection() : m_iListener(NewSocket())
{
    const sockaddr_in anyPort = Loopback(0);
    Checked(bind(m_iListener, reinterpret_cast<const sockaddr*>(&anyPort), sizeof anyPort));
    Checked(listen(m_iListener, 1));
    m_uRemotePort = PortOf(m_iListener);
    Connect();
}

CTcpConnection::CTcpConnection(uint16_t port) : m_uRemotePort(port)
{
    Connect();
}

CTcpConnection::~CTcpConnection()
{
    close(m_iSocket);
    if (m_iListener >= 0)
    {
        close(m_iListener);
    }
}

uint16_t CTcpConnection::LocalPort() const
{
    return PortOf(m_iSocket);
}

void CTcpConnection::Send(const char* text) const
{
    Checked(send(m_iSocket, text, std::strlen(text), MSG_NOSIGNAL));
}

void CTcpConnection::Connect()
{
    m_iSocket = NewSocket();
    const sockaddr_in address = Loopback(m_uRemotePort);
    Checked(connect(m_iSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

} // namespace Test
