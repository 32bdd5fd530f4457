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
    [[nodiscard]] int Start(INetCardSink& sink, int intervalMs, size_t averageCount);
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
    void RefreshAdaptersLocked() QV_REQUIRES(m_mutex);
    NetCardAlarmState CheckLoad(int64_t now);

    const HostProbe m_probe;
    std::atomic<int> m_iInterval = 1000; ///< Set and read without a lock.
    XRT_Event m_hStop;
    XRT_Thread m_thread;

    mutable CMutex m_mutex{ELockRank::NetCards};
    size_t m_uAverageCount QV_GUARDED_BY(m_mutex) = 5;
    CAdapterWatch m_adapters QV_GUARDED_BY(m_mutex);
    std::vector<NetCardInfo> m_lstNetCard QV_GUARDED_BY(m_mutex);
    CSystemCpuUsage m_systemCpu QV_GUARDED_BY(m_mutex);
    SystemLoad m_load QV_GUARDED_BY(m_mutex);
    std::array<CPUUsage, 2> m_processCpu QV_GUARDED_BY(m_mutex); ///< By `Process`.
    CLoadAlarm m_alarm QV_GUARDED_BY(m_mutex);
};

} // namespace LQM_PROCESS
