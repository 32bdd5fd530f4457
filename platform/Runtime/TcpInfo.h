#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A TCP connection of this machine, by its IPv4 or IPv6 addresses.
struct XRT_TcpConnection
{
    std::string localIp;
    uint16_t localPort = 0;
    std::string remoteIp;
    uint16_t remotePort = 0;
};

/// What the kernel has counted on a connection. The counters wrap.
struct XRT_TcpInfo
{
    uint32_t roundTripUs = 0;
    uint32_t segments = 0;     ///< Sent and received.
    uint32_t lostSegments = 0; ///< Sent again, or received out of order.
};

/// Asks the kernel through sock_diag, which needs no privileges. Nothing when there is no such connection.
std::optional<XRT_TcpInfo> XRT_GetTcpInfo(const XRT_TcpConnection& connection);
