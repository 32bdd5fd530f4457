// What a KLS server tells the player about link detection and the reports that it wants.

#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Base/VpConfig.h"
#include "LinkQuality/LqmDataMgr.h"
#include "LinkQuality/MediaClusterCommon.h"

namespace QuorvidPluginManager
{
namespace
{

using LQM_PROCESS::CLqmDataMgr;

/// The values of "type" in a server's link data.
enum LinkDataType
{
    // The numbers come from the enum's order, so this is 0 and kWholeResult is 1. They are
    // compared with what the server sends, which rules out reordering them or inserting a value
    // before them.
    kSingleResults,
    kWholeResult,
};

/// What both kinds of configuration hold. A number that is missing is 0.
struct LinkConfig
{
    explicit LinkConfig(const Json::Value& config)
        : lossRateThreshold(static_cast<float>(Base::JsonNumber(config, "lossRateThreshold").value_or(0))),
          rttThreshold(Base::JsonInt(config, "rttThreshold").value_or(0)),
          cycle(Base::JsonInt(config, "lqmCycle").value_or(0))
    {}

    float lossRateThreshold;
    int rttThreshold;
    int cycle;
};

// Builds the address part of a link request. The entry has all four members whatever the text
// holds: one that does not parse is treated as a null value, and each lookup falls back to an
// empty string or to port 0.
Json::Value ReadConnection(const char* text)
{
    const Json::Value link = Base::ParseJson(text).value_or(Json::Value());
    Json::Value entry;
    for (const char* key : {"remoteIp", "localIp"})
    {
        entry[key] = Base::JsonText(link, key).value_or("");
    }
    for (const char* key : {"remotePort", "localPort"})
    {
        entry[key] = Base::JsonInt(link, key).value_or(0);
    }
    return entry;
}

// Splits a list into one result per node, each wrapped as {"data": node}. A null `nodes` has no
// elements, so nothing is queued for it.
void QueueSingleResults(const Json::Value& nodes, LQM_PROCESS::SessionKey key)
{
    CLqmDataMgr& manager = CLqmDataMgr::instance();
    for (const Json::Value& node : nodes)
    {
        // Setting a member on a JSON number, string or array is an error in the library, so such
        // elements are skipped.
        if (node.isObject())
        {
            Json::Value result;
            result["data"] = node;
            // The check value is added to the copy inside `result`, because the server's own node
            // is const.
            result["data"]["lqmCheck"] = manager.GetLqmCheck();
            manager.QueueResult(Base::WriteStyledJson(result), key);
        }
    }
}

} // namespace

// Turns decode reports on or off. A `wanted` of 0 turns them off and ignores the rate. Any other
// value needs a rate, and without one nothing changes. The reporter is a single shared instance,
// while m_bSendecodeInfo belongs to this player, so the two are set together.
void CPlayerManager::OnReportSwitch(int wanted, const int* rate)
{
    auto& reporter = LQM_PROCESS::CMediaClusterCommon::instance();
    if (wanted == 0)
    {
        reporter.updateEnableandRate(false, 0);
        m_bSendecodeInfo = false;
        LOG_INFO(m_stLogInfo, "MsgCallBack KLS_MSGNOTIFY_ENABLE_INFO start,close report.");
    }
    else if (rate != nullptr)
    {
        reporter.updateEnableandRate(true, *rate);
        m_bSendecodeInfo = true;
        LOG_INFO(m_stLogInfo, "MsgCallBack KLS_MSGNOTIFY_ENABLE_INFO start,update Rate:%d", *rate);
    }
}

// Answers the server's link information by asking for detection of that connection. The results
// are to be posted to a local port that CLqmDataMgr listens on.
void CPlayerManager::OnLinkInfo(const char* text)
{
    CLqmDataMgr& manager = CLqmDataMgr::instance();
    Json::Value request;
    request["reportAddr"]["reportUrl"] = Base::Format("http://127.0.0.1:%d/reportlink", manager.GetClientListenPort());
    // append returns a reference to the element now inside `request`, so the fields set below end
    // up in the request text. The text must be written after them.
    Json::Value& entry = request["data"].append(ReadConnection(text));
    entry["tcp"] = true;
    entry["sessionId"] = std::to_string(m_uSessionKey);
    // This is the cycle from the last OnLinkConfig or OnQualityConfig. A configuration that comes
    // later does not alter a request already made.
    entry["reportInterval"] = m_iLqmCycle.load();

    const std::string requestText = Base::WriteStyledJson(request);
    LOG_INFO(m_stLogInfo, "LQM request data [userdata=%p] %s", static_cast<void*>(this), requestText.c_str());
    // The text is kept before the request goes out, because StopLinkSession has to hand the same
    // text to StopLqmReport. The quality samples are emptied so that those of an earlier link do
    // not count towards this one.
    m_strLqmRequest.Store(requestText);
    m_playQuality.Store({});
    manager.RequestLqm(requestText, m_uSessionKey, *this);
}

void CPlayerManager::OnLinkData(const char* text)
{
    LOG_DEBUG(m_stLogInfo, "Get Media LQM data:%s ", text);
    // The text is converted to UTF-8 before it is parsed, as JSON expects. The log lines use the
    // text as it came.
    const Json::Value message = Base::ParseJson(Base::StringUtil::Local2UTF8(text)).value_or(Json::Value());
    const Json::Value& nodes = Base::JsonMember(message, "data");
    const std::optional<int> type = Base::JsonInt(message, "type");
    // A missing "data" reads as null and is let through: single results then queue nothing, while
    // a whole result is still reported. Only a value of another kind, such as a string or an
    // object, is refused.
    if (!nodes.isArray() && !nodes.isNull())
    {
        LOG_WARN(m_stLogInfo, "Get Media LQM data error : format is wrong : %s ", text);
    }
    else if (type == kSingleResults)
    {
        QueueSingleResults(nodes, m_uSessionKey);
    }
    else if (type == kWholeResult)
    {
        // The player's own last result is copied out under the holder's protection, and the report
        // is made after Read has returned. A missing "type" matches neither branch, so such a
        // message is dropped.
        const LqmNodeStatus own = m_linkResults.Read([](const auto& results) { return results.LastLocalResult(); });
        CLqmDataMgr::instance().ReportStreamLink(nodes, own.rtt, own.lossRate, m_uSessionKey);
    }
}

// Detection may start and the host is told the raw text before anything is parsed, so both happen
// even when the text is no JSON. Only the cycle and the thresholds depend on the parse.
void CPlayerManager::OnLinkConfig(const char* text, int streamId)
{
    if (CVpConfig::m_iIsOpenLQM == 1)
    {
        StartLinkDetection();
    }
    LOG_INFO(m_stLogInfo, "Get Media LQM config : %s ", text);
    CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_LINK_CONFIG, QV_OK, text, streamId);
    if (const std::optional<Json::Value> message = Base::ParseJson(text))
    {
        const LinkConfig config(*message);
        m_iLqmCycle = config.cycle;
        CLqmDataMgr::instance().SetConfig(config.rttThreshold, config.lossRateThreshold,
                                          Base::JsonInt(*message, "lqmCheck").value_or(0));
    }
}

// Sets up play-quality reports. With playQualityCheck 1 and lqmCycle 5, reports are on with a time
// of 5. With lqmCycle 0 they are off, SetConfig is skipped and the time becomes 0, though
// detection may have been started all the same. Text that does not parse changes nothing.
void CPlayerManager::OnQualityConfig(const char* text)
{
    const std::optional<Json::Value> message = Base::ParseJson(text);
    if (!message)
    {
        return;
    }
    const LinkConfig config(*message);
    const int wish = Base::JsonInt(*message, "playQualityCheck").value_or(0);
    m_iLqmCycle = config.cycle;

    const int analysis = CVpConfig::m_iIsqualityAnalys;
    // The server's wish and the local setting must agree: play quality alone needs the setting to
    // be kAnalyseAlways, while the wish that includes the first screen is met by any setting but
    // 0.
    if ((wish == CVpConfig::kReportPlayQuality && analysis == CVpConfig::kAnalyseAlways) ||
        (wish == CVpConfig::kReportFirstScreenToo && analysis != 0))
    {
        StartLinkDetection();
    }
    const bool reports = wish > 0 && config.cycle > 0;
    if (reports)
    {
        CLqmDataMgr::instance().SetConfig(config.rttThreshold, config.lossRateThreshold, 1);
    }
    // This runs in both cases, so that a configuration without reports also resets the time left
    // by an earlier one.
    CVpConfig::UpdateQualityAnalysTime(reports ? config.cycle : 0, wish);
    m_bSendQualieyInfo = reports;
    LOG_DEBUG(m_stLogInfo, "[iPlayQuality=%d,time=%d,rttThreshold:%d, m_bSendQualieyInfo:%d] Get NOTIFY_QUALITY_CONF.",
              wish, config.cycle, config.rttThreshold, reports);
}

// Registers this player's session key. EndLinkDetection calls Leave with the same key as the
// counterpart.
void CPlayerManager::StartLinkDetection()
{
    CLqmDataMgr::instance().Init(m_uSessionKey);
    LOG_INFO(m_stLogInfo, "LQM_Init success.");
}

} // namespace QuorvidPluginManager
