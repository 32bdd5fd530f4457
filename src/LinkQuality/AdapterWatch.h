#pragma once

#include "LinkQuality/HostProbe.h"

#include <deque>
#include <map>

namespace LQM_PROCESS
{

/// One network adapter. The figures are in Mbit/s.
struct NetCardInfo
{
    uint32_t speed = 0;
    uint32_t flow = 0;  ///< Sent, on average.
    uint32_t enter = 0; ///< Received, on average.
    std::vector<std::string> ips;
};

/// Turns the adapters' byte counters into rates.
class CAdapterWatch
{
public:
    /// Reads the firmware's table of link speeds, which some machines have and which holds over an adapter's own word.
    void ReadBiosTable(const HostProbe& probe);
    /// The adapters but for the loopback, with rates averaged over the last `averageCount` readings.
    std::optional<std::vector<NetCardInfo>> Read(const HostProbe& probe, size_t averageCount);

private:
    class CRate
    {
    public:
        /// The first reading, and one that went backward, count as rate 0.
        uint32_t Add(uint64_t bytes, int64_t now, size_t averageCount);

    private:
        std::optional<uint64_t> m_uLastBytes;
        int64_t m_tLast = 0;
        std::deque<uint64_t> m_dHistory;
    };

    struct Rates
    {
        CRate flow;
        CRate enter;
    };

    void NoteFlowFailure(const std::string& adapter);

    std::map<std::string, Rates> m_mapRates;           ///< By the adapter's name.
    std::map<std::string, uint32_t> m_mapBiosNicSpeed; ///< By its MAC address.
    unsigned m_uFlowFailures = 0;
};

} // namespace LQM_PROCESS
