#pragma once

namespace QuorvidPluginManager
{

struct PortRange
{
    int min = 0;
    int max = 0;

    /// Only dynamic ports may be used.
    bool IsValid() const { return 49152 <= min && min < max && max <= 65535; }
};

/// The local ports to which the SDKs' media connections are confined. A range that is not valid is left to them.
class CPortRanges
{
public:
    CPortRanges() = default;
    CPortRanges(PortRange udp, PortRange tcp) : m_udp(udp), m_tcp(tcp) {}

    /// The configuration file's ranges if it names any port at all, and else these.
    CPortRanges UnlessConfigured() const;

    /// Before the client is started.
    void SetKlsPortRange() const;
    void SetVantorPortRange() const;

private:
    PortRange m_udp{60000, 60399};
    PortRange m_tcp{60400, 60799};
};

} // namespace QuorvidPluginManager
