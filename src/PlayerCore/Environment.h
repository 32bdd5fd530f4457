#pragma once

#include "Common/Guarded.h"
#include "LinkQuality/PlayQuality.h"
#include "PlayerCore/BackgroundTask.h"
#include "PlayerCore/PortRanges.h"

#include <array>
#include <atomic>
#include <string>

namespace QuorvidPluginManager
{

/// What all players of the process share. The handle table starts and ends it, one call at a time and with no player
/// alive; all else may be called from any thread.
class CEnvironment
{
public:
    static CEnvironment& Instance();

    /// Answers the KLS client's own result. Whatever fails, the environment is started.
    [[nodiscard]] int InitEnv(int version);
    void UnInitEnv();

    /// Takes effect with the next start.
    void SetPortRange(const CPortRanges& ranges) { m_portRanges.Store(ranges); }

    /// The version that the host gave for the decode layer.
    int EnvVersion() const { return m_iEnvVersion; }
    /// The version of the plug-in and of its decode layer; empty before the first start.
    std::string VersionText() const { return m_strVersion.Load(); }
    LQM_PROCESS::PlayQualityTexts GetPlayQualityTexts() const { return m_playQualityTexts.Load(); }

    /// While a vendor's decode process restarts, its players drop their blocks and report nothing.
    void SetLockPMCallbackFlag(int deviceType);
    bool IsRestarting(int deviceType) const { return m_bLockPMCallbackFlag.at(deviceType); }
    /// Whether that decode process has been restarted. If so, the players of every vendor may go on.
    [[nodiscard]] bool RestartDecodeProcess(int deviceType);

    void SetDecodePlaySucc(int deviceType) { m_bDecodePlaySucc.at(deviceType) = true; }
    /// Whether that decode process has played since the environment's start.
    bool HasPlayed(int deviceType) const { return m_bDecodePlaySucc.at(deviceType); }

private:
    using DeviceTypeFlags = std::array<std::atomic<bool>, 4>;

    void WholeStreamDumpWatcher(const CCancelToken& token);

    std::atomic<int> m_iEnvVersion = 0;
    Guarded<std::string> m_strVersion;
    Guarded<LQM_PROCESS::PlayQualityTexts> m_playQualityTexts;
    Guarded<CPortRanges> m_portRanges;
    DeviceTypeFlags m_bLockPMCallbackFlag{};
    DeviceTypeFlags m_bDecodePlaySucc{};

    CBackgroundTask m_thDumpWatcher{"qv-dump-watch"};
    int m_iForwardedDumpSwitch = 0; ///< What the KLS client was last told. The watcher's own.
};

} // namespace QuorvidPluginManager
