#include "LinkQuality/NetCardHelper.h"

#include "Base/Log.h"
#include "Decoder/Framix.h"
#include "Runtime/Mutex.h"

#include <algorithm>

namespace LQM_PROCESS
{
namespace
{

constexpr uint64_t kBytesPerMiB = 1 << 20;
constexpr int64_t kCheckPeriodMs = 10'000;

int ProcessIdOf(CNetCardHelper::Process which)
{
    int ownPid = 0;
    int decodePid = 0;
    FRAMIX::FramixGetDecodeProgressPid(ownPid, decodePid);
    return which == CNetCardHelper::kOwn ? ownPid : decodePid;
}

} // namespace

int CNetCardHelper::Start(INetCardSink& sink, int intervalMs, size_t averageCount)
{
    Stop();
    {
        const CScopedLock lock(m_mutex);
        m_uAverageCount = std::max<size_t>(averageCount, 1);
        m_adapters.ReadBiosTable(m_probe);
        m_processCpu[kOwn].Open(ProcessIdOf(kOwn));
        m_processCpu[kDecode].Open(ProcessIdOf(kDecode));
    }
    m_iInterval = intervalMs;
    m_hStop.Reset();
    return m_thread.Start("qv-host-monitor", [this, &sink] { Run(sink); }) ? 0 : -1;
}

void CNetCardHelper::Stop()
{
    m_hStop.Set();
    m_thread.Join();
}

void CNetCardHelper::Refresh()
{
    const CScopedLock lock(m_mutex);
    RefreshAdaptersLocked();
    m_load.cpuUsage = m_systemCpu.Sample(m_probe);
    if (const auto memory = XRT_GetMemoryStatus(m_probe.root); memory && memory->totalBytes != 0)
    {
        m_load.memTotal = memory->totalBytes / kBytesPerMiB;
        m_load.memAvail = std::min(memory->availableBytes / kBytesPerMiB, m_load.memTotal);
    }
}

std::vector<NetCardInfo> CNetCardHelper::GetNetCardList() const
{
    const CScopedLock lock(m_mutex);
    return m_lstNetCard;
}

CNetCardHelper::SystemLoad CNetCardHelper::GetSystemLoad() const
{
    const CScopedLock lock(m_mutex);
    return m_load;
}

std::string CNetCardHelper::GetCurip()
{
    const CScopedLock lock(m_mutex);
    if (m_lstNetCard.empty())
    {
        RefreshAdaptersLocked();
    }
    std::string lastSeen;
    std::string receiving;
    for (const NetCardInfo& card : m_lstNetCard)
    {
        if (card.ips.empty())
        {
            LOG_INFO("[flow=%d,enter=%d] GetCurip: IP list is empty!", card.flow, card.enter);
            continue;
        }
        lastSeen = card.ips.front();
        receiving = card.enter > 0 ? lastSeen : receiving;
        LOG_INFO("[flow=%d,enter=%d,ip=%s] GetCurip!", card.flow, card.enter, lastSeen.c_str());
    }
    if (lastSeen.empty())
    {
        LOG_INFO("GetCurip: No valid IP found!");
    }
    return receiving.empty() ? lastSeen : receiving;
}

double CNetCardHelper::GetProcessCpu(Process which)
{
    const CScopedLock lock(m_mutex);
    CPUUsage& sampler = m_processCpu[which];
    if (sampler.ProcessId() == 0) // Players take samples also when the monitor has never been started.
    {
        sampler.Open(ProcessIdOf(which));
    }
    return sampler.GetUsage(m_probe).value_or(0);
}

uint64_t CNetCardHelper::GetProcessMemory(Process which) const
{
    const auto usage = XRT_GetProcessUsage(m_probe.root, ProcessIdOf(which));
    return usage ? usage->residentBytes / kBytesPerMiB : 0;
}

void CNetCardHelper::Run(INetCardSink& sink)
{
    int64_t lastCheck = m_probe.tick();
    do
    {
        Refresh();
        sink.OnNetCardInfo();
        if (const int64_t now = m_probe.tick(); now - lastCheck >= kCheckPeriodMs)
        {
            lastCheck = now;
            sink.OnHardwareAlarm(CheckLoad(now));
        }
    } while (!m_hStop.Wait(std::chrono::milliseconds(m_iInterval)));
}

void CNetCardHelper::RefreshAdaptersLocked()
{
    if (auto cards = m_adapters.Read(m_probe, m_uAverageCount))
    {
        m_lstNetCard = std::move(*cards);
    }
}

NetCardAlarmState CNetCardHelper::CheckLoad(int64_t now)
{
    const CScopedLock lock(m_mutex);
    for (CPUUsage& process : m_processCpu)
    {
        process.GetUsage(m_probe); // So that the next figure covers at most one period.
    }
    const auto used = static_cast<double>(m_load.memTotal - m_load.memAvail);
    return m_alarm.Check(m_load.cpuUsage, m_load.memTotal == 0 ? 0 : 100 * used / static_cast<double>(m_load.memTotal),
                         now);
}

} // namespace LQM_PROCESS
