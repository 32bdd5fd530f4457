#pragma once

#include <cstdint>

namespace Test
{

/// An open TCP connection from this process to 127.0.0.1.
class CTcpConnection
{
public:
    /// To a listener of its own, which never reads.
    CTcpConnection();
    /// To somebody else's port. Throws if nobody listens there.
    explicit CTcpConnection(uint16_t port);
    ~CTcpConnection();
    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;

    uint16_t LocalPort() const;
    uint16_t RemotePort() const { return m_uRemotePort; }
    void Send(const char* text) const;

private:
    void Connect();

    int m_iListener = -1;
    int m_iSocket = -1;
    uint16_t m_uRemotePort = 0;
};

} // namespace Test
