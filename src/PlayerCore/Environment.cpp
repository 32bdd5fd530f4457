#include "PlayerCore/Environment.h"

#include "Base/CrashDump.h"
#include "Base/Library.h"
#include "Base/Log.h"
#include "Base/MessageLoop.h"
#include "Base/VpConfig.h"
#include "Common/SdkEntryPoints.h"
#include "Decoder/Framix.h"
#include "LinkQuality/HardwareReportSender.h"
#include "LinkQuality/LqmDataMgr.h"
#include "LinkQuality/MediaClusterCommon.h"
#include "PlayerCore/SdkRegistry.h"
#include "Runtime/Process.h"
#include "StreamLive/RealStreamMgr.h"

#include <curl/curl.h>

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

constexpr std::chrono::seconds kDumpWatchPeriod{1};
constexpr uint32_t kCrashDumpType = 0x9B67;

/// Tells the libraries and tools below us which host they serve.
void InitEnvironmentVariables()
{
    const std::string host = XRT_GetProgramName();
    if (host.empty() || !XRT_SetEnv("QVENV", host))
    {
        LOG_DEBUG("InitEnvironmentVariables is Fails!");
        return;
    }
    LOG_DEBUG("Get Env is %s!", host.c_str());
    LOG_DEBUG("InitEnvironmentVariables is Scuess!");
}

/// In the order in which they start: what is cleaned up may still have something to say.
std::array<Base::CMessageLoopBase*, 4> MessageLoopsToStart()
{
    return {&Base::CMessageLoopForNotify::instance(), &Base::CMessageLoopForCleanup::instance(),
            &Base::CMessageLoopForRegister::instance(), &Base::CMessageLoopForSendLinkInfo::instance()};
}

/// In the order in which they stop: a clean-up may still have something to say.
std::array<Base::CMessageLoopBase*, 4> MessageLoopsToStop()
{
    return {&Base::CMessageLoopForCleanup::instance(), &Base::CMessageLoopForNotify::instance(),
            &Base::CMessageLoopForRegister::instance(), &Base::CMessageLoopForSendLinkInfo::instance()};
}

void InstallCrashDumps()
{
    if (!Fallox_Install())
    {
        Fallox_Remove();
    }
    else if (!Fallox_SetDumpType(kCrashDumpType))
    {
        LOG_INFO("Fallox_SetDumpType failed.");
    }
}

void StartHardwareReports()
{
    auto& reporter = LQM_PROCESS::CMediaClusterCommon::instance();
    const bool wanted =
        CVpConfig::m_iIsqualityAnalys == CVpConfig::kAnalyseAlways || CVpConfig::m_iIsOpenConfig_sendDelaydata == 1;
    if (wanted && reporter.Start() == 0)
    {
        reporter.SetReportCallBack(pQVMediaClusterCommonInfoFunc);
        LOG_INFO("m_CMediaClusterCommon.SetMsgCallBack called.");
    }
}

void StopHardwareReports()
{
    LQM_PROCESS::CMediaClusterCommon::instance().Stop();
    LQM_PROCESS::CMediaClusterCommon::instance().SetReportCallBack(nullptr);
}

LQM_PROCESS::PlayQualityTexts ReadPlayQualityTexts()
{
    const auto text = [](const char* key) { return Base::GetLanguageText("PlayQuality", key); };
    return {text("AnalyzeError"), text("DecodeErr"), text("MaxInputTime"), text("InputErrNum")};
}

} // namespace

CEnvironment& CEnvironment::Instance()
{
    return Base::singleton<CEnvironment>::instance();
}

int CEnvironment::InitEnv(int version)
{
    LOG_INFO("InitEnv is called.");
    m_iEnvVersion = version;
    InitEnvironmentVariables();
    m_strVersion.Store(Base::GetVersionInfo());
    LOG_INFO("[vpVersionInfo=%s] Getting vp version is succ.", Base::GetVersionInfo());

    const int result = StartEnvironmentSdks(m_portRanges.Load().UnlessConfigured());
    const bool decoderReady = FRAMIX::FramixInit(version);
    LOG_INFO("FRAMIX::FramixInit %s.", decoderReady ? "success" : "fail");
    std::ranges::fill(m_bLockPMCallbackFlag, false);
    std::ranges::fill(m_bDecodePlaySucc, false);

    std::ranges::for_each(MessageLoopsToStart(), &Base::CMessageLoopBase::Start);
    // Without a thread, the dumps are not watched.
    static_cast<void>(m_thDumpWatcher.Start([this](const CCancelToken& token) { WholeStreamDumpWatcher(token); }));
    StartHardwareReports();
    curl_global_init(CURL_GLOBAL_ALL);
    InstallCrashDumps();
    m_playQualityTexts.Store(ReadPlayQualityTexts());
    LOG_INFO("InitEnv End.");
    return result;
}

void CEnvironment::UnInitEnv()
{
    LOG_INFO("UnInitEnv is called.");
    PreviewLogical::CRealStreamMgr::Instance().EndRetired();
    m_thDumpWatcher.Join();
    Fallox_Remove();
    LQM_PROCESS::CLqmDataMgr::instance().Uninit();
    std::ranges::for_each(MessageLoopsToStop(), &Base::CMessageLoopBase::Stop);
    StopHardwareReports();
    EndEnvironmentSdks();
    FRAMIX::FramixUninit();
    LOG_INFO("UnInitEnv End!");
}

void CEnvironment::SetLockPMCallbackFlag(int deviceType)
{
    m_bLockPMCallbackFlag.at(deviceType) = true;
    LOG_INFO("[type=%d,flag=1] SetLockPMMsgCallbackFlag ", deviceType);
}

bool CEnvironment::RestartDecodeProcess(int deviceType)
{
    bool restartFlag = false;
    if (!FRAMIX::FramixRestart(deviceType, m_iEnvVersion, restartFlag))
    {
        return false;
    }
    std::ranges::fill(m_bLockPMCallbackFlag, false);
    return true;
}

// The KLS client saves streams by itself, and follows our switch.
void CEnvironment::WholeStreamDumpWatcher(const CCancelToken& token)
{
    const auto& setCustomParams = SdkEntryPoints::Kls.KLSClient_SetCustomParams;
    do
    {
        const int dumpSwitch = CVpConfig::m_iIsWriteWholeStream;
        if (dumpSwitch == 0)
        {
            CVpConfig::CloseAllMp4File();
        }
        if (dumpSwitch != m_iForwardedDumpSwitch && setCustomParams)
        {
            setCustomParams(dumpSwitch != 0 ? "SaveStream=1" : "SaveStream=0");
            m_iForwardedDumpSwitch = dumpSwitch;
        }
    } while (token.Sleep(kDumpWatchPeriod));
}

} // namespace QuorvidPluginManager
