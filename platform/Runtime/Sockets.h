#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A TCP socket of this process that is connected, or connecting.
struct XRT_TcpSocket
{
    uint64_t id = 0; ///< Unlike a descriptor, it does not pass to the next socket when this one is closed.
    std::string localAddress;
    uint16_t localPort = 0;
    std::string remoteAddress;
    uint16_t remotePort = 0;
};

/// Whoever owns them, they are only looked at.
std::vector<XRT_TcpSocket> XRT_ListTcpSockets();
