#include "LinkQuality/MediaClusterCommon.h"

#include "Base/Json.h"
#include "Base/Log.h"
#include "Base/TimeUtil.h"
#include "Common/TotalStreamRate.h"
#include "LinkQuality/ServerReport.h"

namespace LQM_PROCESS
{
namespace
{

constexpr int kTickMs = 2000;
constexpr int kTicksPerReport = 5;
constexpr size_t kAveragedTicks = 10;
constexpr int kSlowestRateSeconds = 24 * 60 * 60;
constexpr size_t kMostAdapters = 32;
constexpr size_t kMostAddresses = 16;
constexpr int kMediaTypeClient = 4;

Json::Value ServerStatus(const ClientHardwareInfo& info)
{
    Json::Value status;
    status["cpu"]["usage"] = info.iCpuUsage;
    status["cpu"]["usageown"] = info.iOwnCpu + info.iDecodeCpu;
    status["memory"]["total"] = info.iMemTotal;
    status["memory"]["usage"] = info.iMemUsage;
    status["memory"]["usageown"] = info.iOwnMem + info.iDecodeMem;
    status["flowusageown"] = info.StreamRateMbit();
    status["network"] = Json::arrayValue;
    for (const NetCardInfo& card : info.stNetCard)
    {
        Json::Value& network = status["network"].append(Json::objectValue);
        if (!card.ips.empty())
        {
            network["ip"] = card.ips.back();
        }
        network["enterusage"] = info.EnterUsage(card);
        network["flowusage"] = card.flow;
        network["total"] = card.speed;
    }
    return status;
}

Json::Value HardwareReport(const ClientHardwareInfo& info)
{
    const bool hasAddress = !info.stNetCard.empty() && !info.stNetCard.front().ips.empty();
    Json::Value report;
    Json::Value& client = report["data"].append(Json::objectValue);
    client["serverStatus"] = ServerStatus(info);
    client["mediatype"] = kMediaTypeClient;
    client["mediaIndexCode"] = "";
    client["clientIP"] = hasAddress ? info.stNetCard.front().ips.front() : "";
    client["update_time"] = Base::TimeUtil::TimeT2LocalTimeStrISO(XRT_TimeNow());
    return report;
}

template <typename T>
void KeepFirst(std::vector<T>& items, size_t count)
{
    items.resize(std::min(items.size(), count));
}

} // namespace

int CMediaClusterCommon::Start()
{
    m_iTicks = 0;
    return m_netCardHelper.Start(*this, kTickMs, kAveragedTicks);
}

void CMediaClusterCommon::updateEnableandRate(bool enable, int rate)
{
    m_bEnable = enable;
    if (rate > 0)
    {
        m_netCardHelper.SetInterval(std::min(rate, kSlowestRateSeconds) * 1000 / kTicksPerReport);
    }
    LOG_INFO("[m_bEnable=%d,rate=%d] updateEnableandRate called.", enable, rate);
}

ClientHardwareInfo CMediaClusterCommon::GetHardwareInfo()
{
    const CNetCardHelper::SystemLoad load = m_netCardHelper.GetSystemLoad();
    ClientHardwareInfo info{
        .iCpuUsage = load.cpuUsage,
        .iMemTotal = static_cast<int>(load.memTotal),
        .iMemUsage = static_cast<int>(load.memTotal - load.memAvail),
        .iOwnCpu = static_cast<int>(m_netCardHelper.GetProcessCpu(CNetCardHelper::kOwn)),
        .iOwnMem = static_cast<int>(m_netCardHelper.GetProcessMemory(CNetCardHelper::kOwn)),
        .iDecodeCpu = static_cast<int>(m_netCardHelper.GetProcessCpu(CNetCardHelper::kDecode)),
        .iDecodeMem = static_cast<int>(m_netCardHelper.GetProcessMemory(CNetCardHelper::kDecode)),
        .iStreamRate = g_getTotalStreamRate.load()(),
        .stNetCard = m_netCardHelper.GetNetCardList(),
    };
    KeepFirst(info.stNetCard, kMostAdapters);
    for (NetCardInfo& card : info.stNetCard)
    {
        KeepFirst(card.ips, kMostAddresses);
    }
    return info;
}

void CMediaClusterCommon::OnNetCardInfo()
{
    if (++m_iTicks == kTicksPerReport)
    {
        m_iTicks = 0;
        ReportHareware(GetHardwareInfo());
    }
}

void CMediaClusterCommon::ReportHareware(const ClientHardwareInfo& info) const
{
    if (const MediaClusterInfoFunc send = m_pfnReport; send && m_bEnable)
    {
        const ServerReport report("ClientHardware:", HardwareReport(info));
        LOG_DEBUG("ClientHardware:%s", report.json.c_str());
        send(report.text);
    }
}

} // namespace LQM_PROCESS
