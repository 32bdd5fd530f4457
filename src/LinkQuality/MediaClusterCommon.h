#pragma once

#include "Base/Singleton.h"
#include "LinkQuality/ClientHardwareInfo.h"
#include "LinkQuality/NetCardHelper.h"

namespace LQM_PROCESS
{

/// The process-wide client-hardware reporter: on every fifth tick of its host monitor it sends a snapshot of the
/// machine, while a server wants that. Any thread may call it.
class CMediaClusterCommon final : public Base::singleton<CMediaClusterCommon>, private INetCardSink
{
public:
    using MediaClusterInfoFunc = int (*)(const std::string& report);

    explicit CMediaClusterCommon(HostProbe probe = {}) : m_netCardHelper(std::move(probe)) {}

    /// 0, or -1 when the monitor cannot run.
    [[nodiscard]] int Start();
    void Stop() { m_netCardHelper.Stop(); }
    void SetReportCallBack(MediaClusterInfoFunc report) { m_pfnReport = report; }
    /// A server's wish: reports or none, and one every `rate` seconds. A rate of 0 or less keeps the present one.
    void updateEnableandRate(bool enable, int rate);

    ClientHardwareInfo GetHardwareInfo();
    std::string GetCurrentIp() { return m_netCardHelper.GetCurip(); }

private:
    void OnNetCardInfo() override;
    /// No report carries an alarm.
    void OnHardwareAlarm(NetCardAlarmState) override {}
    void ReportHareware(const ClientHardwareInfo& info) const;

    // Set and read without a lock, on any thread.
    std::atomic<bool> m_bEnable = false;
    std::atomic<MediaClusterInfoFunc> m_pfnReport = nullptr;
    std::atomic<int> m_iTicks = 0;
    CNetCardHelper m_netCardHelper; ///< Last, so that its thread ends first.
};

} // namespace LQM_PROCESS
