// The play-quality and first-screen reports that the player sends its streaming server.

#include "PlayerCore/PlayerManager.h"

#include "Base/TimeUtil.h"
#include "Base/VpConfig.h"
#include "LinkQuality/CodecNames.h"
#include "LinkQuality/FirstScreen.h"
#include "LinkQuality/MediaClusterCommon.h"
#include "LinkQuality/ServerReport.h"
#include "PlayerCore/Environment.h"
#include "StreamLive/RealStreamWrapper.h"
#include "StreamPlayback/TakeStream.h"

namespace QuorvidPluginManager
{
namespace
{

using LQM_PROCESS::CMediaClusterCommon;
using LQM_PROCESS::ServerReport;

/// What stands in for the decoder's text, which a Dahua stream does not have.
constexpr const char* kDahuaFirstScreen =
    R"({"data":[{"values":[{"values":[{"decodeTime":0,"iFrame":false,"renderTime":0}]}]}],"type":"firstScreen"})";

bool SettingsAllowQualityReports()
{
    const int analysis = CVpConfig::m_iIsqualityAnalys;
    const int wish = CVpConfig::m_iMediaConfig;
    if (analysis == CVpConfig::kAnalyseWithFirstScreen && wish == CVpConfig::kReportPlayQuality)
    {
        return false;
    }
    return CVpConfig::m_iIsOpenConfig_sendDelaydata != 0 ||
           (analysis != 0 && wish != 0 && CVpConfig::m_qualityAnalys_cycleTime > 0);
}

} // namespace

void CPlayerManager::SendLinkDecodeInfo(const std::string& info, bool fromSamples)
{
    if (!(m_bSendecodeInfo || m_bSendQualieyInfo) || !SettingsAllowQualityReports())
    {
        LOG_DEBUG(m_stLogInfo,
                  "[m_bSendecodeInfo=%d,m_qualityAnalys_cycleTime=%d，m_iIsOpenConfig_sendDelaydata] "
                  "SendLinkDecodeInfo is close. ",
                  m_bSendecodeInfo.load(), CVpConfig::m_qualityAnalys_cycleTime.load());
        return;
    }
    std::optional<Json::Value> tree = Base::ParseJson(info);
    if (!tree || !tree->isObject())
    {
        LOG_INFO(m_stLogInfo, "[strInfo=%s]parse failed", info.c_str());
    }
    else if ((*tree)["type"] == "qualityinfo")
    {
        SendPlayQuality((*tree)["values"], fromSamples);
    }
    else
    {
        LQM_PROCESS::MakeOpenTimesRelative(*tree, m_dwStartTick, XRT_GetTimeTick());
        const ServerReport report("PlayExperience:", *tree);
        LOG_DEBUG(m_stLogInfo, "[ihandle=%d, SendLinkDecodeInfo PlayExperience:%s]", Handle(), report.json.c_str());
        SendToServer(report.text);
    }
}

void CPlayerManager::SendPlayQuality(const Json::Value& periods, bool fromSamples)
{
    if (!m_bPlay)
    {
        LOG_INFO(m_stLogInfo, "SendLinkDecodeInfo failed decode_play_status is false");
        return;
    }
    const bool isDahuaFormat = device_type != QVDeviceType_Zvx;
    const LQM_PROCESS::PlayQualityContext context{
        .encodeType = LQM_PROCESS::GetEncodeType(m_uAudioFormat, m_uVideoFormat, isDahuaFormat),
        .ip = CMediaClusterCommon::instance().GetCurrentIp(),
        .isDahuaFormat = isDahuaFormat,
        .envVersion = CEnvironment::Instance().EnvVersion(),
    };
    const LQM_PROCESS::PlayQualityTexts texts = CEnvironment::Instance().GetPlayQualityTexts();
    const Json::Value tree = m_playQuality.Update([&](auto& quality) {
        return fromSamples ? quality.ReportOfSamples(context) : quality.ReportOfDecoder(periods, texts, context);
    });
    const ServerReport report("nAllNodePlayQualityReport:1\r\nplayQualityData:", tree);
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d, SendLinkDecodeInfo jsonStr:%s]", Handle(), report.json.c_str());
    SendToServer(report.text);
}

void CPlayerManager::ReportFirstScreen(int status, const std::string& text)
{
    if (CVpConfig::m_iMediaConfig != CVpConfig::kReportFirstScreenToo)
    {
        return;
    }
    if (status == QV_STATUS_FIRST_SCREEN_INFO)
    {
        SendVideoDiagnosis(text);
    }
    else if (HasDahuaTag())
    {
        SendVideoDiagnosis(kDahuaFirstScreen);
    }
}

bool CPlayerManager::HasDahuaTag() const
{
    return m_uDecodeId.Load().starts_with("dahua");
}

void CPlayerManager::SendVideoDiagnosis(const std::string& firstFrameInfo)
{
    if (m_bIsFinishFirstSend.exchange(true))
    {
        return;
    }
    const uint32_t firstScreenMs = XRT_GetTimeTick() - m_dwStartTick;
    const ServerReport report(
        "nAllNodeFirstScreenReport:1\r\nfirstScreenData:",
        LQM_PROCESS::FirstScreenReport(firstFrameInfo, DescribeStream(), firstScreenMs, HasDahuaTag()));
    SendToServer(report.text, true);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, stream_kps=%f, FirstFrameInfo=%s, m_bIsFinishFirstSend=%d]", Handle(),
             m_fStreamRate.load(), report.text.c_str(), true);
}

Json::Value CPlayerManager::DescribeStream()
{
    Json::Value facts;
    facts["nodeType"] = 0;
    facts["description"] = "pc";
    facts["protocol"] = "rtsp";
    facts["ip"] = CMediaClusterCommon::instance().GetCurrentIp();
    facts["updateTime"] = Base::TimeUtil::TimeT2LocalTimeStrISO(XRT_TimeNow());
    facts["vpVersion"] = facts["clientPlayCtrlVersion"] = CEnvironment::Instance().VersionText();
    facts["decodeProcessBit"] = CEnvironment::Instance().EnvVersion();

    facts["systemFormat"] = LQM_PROCESS::GetSystemFormatName(static_cast<int>(GetSystemFormat()));
    facts["videoFormat"] = LQM_PROCESS::GetVideoCodecName(static_cast<int>(GetVideoFormat()));
    facts["audioFormat"] = LQM_PROCESS::GetAudioCodecName(static_cast<int>(GetAudioFormat()));
    facts["encodeType"] = facts["audioFormat"].asString() + "/" + facts["videoFormat"].asString();
    facts["bitRate"] = m_fStreamRate.load();
    facts["headType"] = device_type == QVDeviceType_Zvx ? "ZQRB" : "ZJOV";
    facts["decodeTag"] = m_uDecodeId.Load();

    const StreamConfigValue source = GetSourceConfigValue();
    facts["streamTimeOut"] = source.iStreamTimeOut;
    facts["waterMark"] = source.iWaterMark;
    facts["distributionOptimize"] = source.iDistributionOptimize;
    facts["streamMode"] = m_StreamMode.load();
    facts["streamControlType"] = m_iFluidMode.load();
    facts["streamControlSize"] = m_iStreamBufferSize.load();
    facts["playBackOptimis"] = m_bOptimize_mode ? 1 : 0;
    facts["undecode"] = m_bIsDecode ? 0 : 1;
    facts["decodeMode"] = m_iDecodeEngine.load();
    return facts;
}

StreamConfigValue CPlayerManager::GetSourceConfigValue() const
{
    StreamConfigValue value;
    IsLive() ? m_pRealStream->GetConfigValue(value) : m_pTakeStream->GetConfigValue(value);
    return value;
}

void CPlayerManager::SendToServer(const std::string& text, bool isFirstScreen) const
{
    if (IsLive())
    {
        // A report that the source cannot queue is lost: nobody waits for it.
        static_cast<void>(m_pRealStream->SendDecodeInfo(text, isFirstScreen));
    }
    else
    {
        // A report without a source has nowhere to go.
        static_cast<void>(m_pTakeStream->SendDecodeInfo(text, isFirstScreen));
    }
}

} // namespace QuorvidPluginManager
