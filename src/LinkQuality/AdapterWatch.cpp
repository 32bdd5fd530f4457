/*
 * Measures what each network adapter sends and receives by comparing its byte counters with those
 * of the reading before, and averages the results. ReadBiosTable fills a table of link speeds,
 * which Read prefers to the speed that comes with the counters. The rates are kept by adapter name
 * from one Read to the next.
 */
#include "LinkQuality/AdapterWatch.h"

#include "Base/Json.h"
#include "Base/Log.h"
#include "Common/ErrorCodes.h"
#include "Runtime/Process.h"

#include <numeric>

namespace LQM_PROCESS
{

void CAdapterWatch::ReadBiosTable(const HostProbe& probe)
{
    const Json::Value table = Base::ParseJson(XRT_GetSystemFamily(probe.root).value_or("")).value_or(Json::Value());
    m_mapBiosNicSpeed.clear();
    for (const Json::Value& nic : Base::JsonMember(table, "nics"))
    {
        const auto mac = Base::JsonText(nic, "mac_address");
        const auto speed = Base::JsonInt(nic, "max_speed");
        // An empty optional compares as less than 0, so this drops a missing speed as well as a
        // negative one.
        if (mac && speed >= 0)
        {
            m_mapBiosNicSpeed[*mac] = static_cast<uint32_t>(*speed);
        }
    }
}

std::optional<std::vector<NetCardInfo>> CAdapterWatch::Read(const HostProbe& probe, size_t averageCount)
{
    const auto adapters = probe.adapters();
    if (!adapters)
    {
        // Fetched before the logging, which might change the system's last error.
        const int error = XRT_GetSystemLastError();
        LOG_WARN(MapSystemErrorCode(error), "[errCode=%d] XRT_GetAdapterInfo failed!", error);
        return std::nullopt;
    }

    // One clock value serves all adapters of this reading.
    const int64_t now = probe.tick();
    std::vector<NetCardInfo> cards;
    for (const XRT_Adapter& adapter : *adapters)
    {
        const auto counters = XRT_GetNetWorkFlowDataEx(probe.root, adapter.name);
        if (!counters)
        {
            // The adapter is left out of this answer but keeps its history, so its next rate spans
            // the whole gap.
            NoteFlowFailure(adapter.name);
        }
        else if (adapter.ips.empty() || !adapter.ips.front().starts_with("127.0.0.1"))
        {
            // Only the first address decides what is loopback; an adapter without addresses is
            // listed too.
            const auto listed = m_mapBiosNicSpeed.find(counters->mac);
            Rates& rates = m_mapRates[adapter.name];
            cards.push_back({.speed = listed == m_mapBiosNicSpeed.end() ? counters->speedMbit : listed->second,
                             .flow = rates.flow.Add(counters->sentBytes, now, averageCount),
                             .enter = rates.enter.Add(counters->receivedBytes, now, averageCount),
                             .ips = adapter.ips});
        }
    }
    return cards;
}

void CAdapterWatch::NoteFlowFailure(const std::string& adapter)
{
    constexpr unsigned kLoggedFailures = 5;
    constexpr unsigned kOfEvery = 1000;
    // Failures 1 to 5 are logged, then 1001 to 1005, and so on, counted over all adapters
    // together.
    if (m_uFlowFailures++ % kOfEvery < kLoggedFailures)
    {
        LOG_WARN("[errCode=%d,adapterName=%s] XRT_GetNetWorkFlowData failed!", XRT_GetSystemLastError(),
                 adapter.c_str());
    }
}

uint32_t CAdapterWatch::CRate::Add(uint64_t bytes, int64_t now, size_t averageCount)
{
    constexpr uint64_t kBytesPerMbit = 1 << 17;
    constexpr uint64_t kMsPerSecond = 1000;
    // Also keeps the unsigned subtraction from wrapping and the division from a zero interval.
    const bool measurable = m_uLastBytes && bytes >= *m_uLastBytes && now > m_tLast;
    // 13,107,200 more bytes are 100 units of 2^17; over 2000 ms that gives 100 * 1000 / 2000 = 50.
    // Each division rounds down.
    m_dHistory.push_back(
        measurable ? (bytes - *m_uLastBytes) / kBytesPerMbit * kMsPerSecond / static_cast<uint64_t>(now - m_tLast) : 0);
    m_uLastBytes = bytes;
    m_tLast = now;

    // `averageCount` must be at least 1, because the average below divides by the number of
    // readings left. A smaller count than last time drops several old readings at once.
    while (m_dHistory.size() > averageCount)
    {
        m_dHistory.pop_front();
    }
    return static_cast<uint32_t>(std::reduce(m_dHistory.begin(), m_dHistory.end()) / m_dHistory.size());
}

} // namespace LQM_PROCESS
