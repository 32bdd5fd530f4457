#pragma once

#include "LinkQuality/AdapterWatch.h"
#include "LinkQuality/CpuUsage.h"
#include "LinkQuality/LoadAlarm.h"
#include "Runtime/Event.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <array>
#include <atomic>

namespace LQM_PROCESS
{

/// Hears from the host monitor, on the monitor's thread and with none of its locks held.
class INetCardSink
{
public:
    /// After every tick.
    virtual void OnNetCardInfo() = 0;
    /// Every ten seconds.
    virtual void OnHardwareAlarm(NetCardAlarmState state) = 0;

protected:
    ~INetCardSink() = default;
};

/// The host monitor: network adapters, CPU and memory, of the machine and of our process. Any thread may call it.
class CNetCardHelper
{
public:
    enum Process
    {
        kOwn,
        kDecode,
    };

    struct SystemLoad
    {
        int cpuUsage = 5;      ///< Percent.
        uint64_t memTotal = 0; ///< MiB.
        uint64_t memAvail = 0;
    };

    explicit CNetCardHelper(HostProbe probe = {}) : m_probe(std::move(probe)) {}
    ~CNetCardHelper() { Stop(); }

    /// Ticks at once, and then at the interval. 0, or -1 when it gets no thread.
    int Start(INetCardSink& sink, int intervalMs, size_t averageCount);
    void Stop();
    /// Takes effect at the next tick.
    void SetInterval(int intervalMs) { m_iInterval = intervalMs; }

    /// Takes all the figures anew, as every tick does.
    void Refresh();

    std::vector<NetCardInfo> GetNetCardList() const;
    SystemLoad GetSystemLoad() const;
    /// The first address of the last adapter that receives data, else of the last that has one; or empty.
    std::string GetCurip();
    /// Percent of all processors since the last call; 0 when that is not known.
    double GetProcessCpu(Process which);
    /// The resident memory in MiB; 0 when that is not known.
    uint64_t GetProcessMemory(Process which) const;

private:
    void Run(INetCardSink& sink);
    void RefreshAdaptersLocked();
    NetCardAlarmState CheckLoad(int64_t now);

    const HostProbe m_probe;
    std::atomic<int> m_iInterval = 1000;
    XRT_Event m_hStop;
    XRT_Thread m_thread;

    mutable CMutex m_mutex{ELockRank::NetCards}; ///< Guards all below.
    size_t m_uAverageCount = 5;
    CAdapterWatch m_adapters;
    std::vector<NetCardInfo> m_lstNetCard;
    CSystemCpuUsage m_systemCpu;
    SystemLoad m_load;
    std::array<CPUUsage, 2> m_processCpu; ///< By `Process`.
    CLoadAlarm m_alarm;
};

} // namespace LQM_PROCESS
