#include "LinkQuality/LqmDataMgr.h"

#include "Base/IniFile.h"
#include "Base/Json.h"
#include "Base/Library.h"
#include "Base/Log.h"
#include "LinkQuality/LinkResult.h"
#include "LinkQuality/LqmProcessMgr.h"
#include "LinkQuality/ResigetLqmTask.h"
#include "LocalHttp/LocalHttp.h"
#include "Runtime/Mutex.h"
#include "Runtime/Process.h"
#include "quorvid/codes.h"

#include <charconv>

namespace LQM_PROCESS
{
namespace
{

constexpr const char* kPushReply = R"({"code":"0","data":"","msg":"success"})";

/// The name under which "config.properties" lists a host's ports.
std::string PortOwner(const std::string& hostName)
{
    for (const char* known : {"Sarnivo", "Tembrel", "Mondrix"})
    {
        if (hostName.find(known) != hostName.npos)
        {
            return known;
        }
    }
    return "demo";
}

bool IsPort(int number)
{
    return number >= 0 && number <= std::numeric_limits<uint16_t>::max();
}

/// The request again, with every report interval 0.
std::string StopRequest(const std::string& request)
{
    const Json::Value earlier = Base::ParseJson(request).value_or(Json::Value());
    Json::Value stop;
    if (const auto url = Base::JsonText(Base::JsonMember(earlier, "reportAddr"), "reportUrl"))
    {
        stop["reportAddr"]["reportUrl"] = *url;
    }
    for (const Json::Value& entry : Base::JsonMember(earlier, "data"))
    {
        stop["data"].append(entry)["reportInterval"] = 0;
    }
    return Base::WriteStyledJson(stop);
}

std::optional<SessionKey> ReadSessionKey(const Json::Value& measurement)
{
    const std::string text = Base::JsonText(measurement, "sessionId").value_or("");
    SessionKey key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(key) : std::nullopt;
}

} // namespace

CLqmDataMgr::CLqmDataMgr() = default;

CLqmDataMgr::~CLqmDataMgr()
{
    Uninit();
}

void CLqmDataMgr::Init(SessionKey key)
{
    m_strClientToServer.Store(Base::GetLanguageText("lqm", "clientToServer"));
    const std::string hostName = XRT_GetProgramName();

    const CScopedLock lock(m_mtxLife);
    m_setUsers.insert(key);
    if (m_pProcessMgr || !ReadPorts(hostName))
    {
        return;
    }
    if (!m_dispatcher.Start())
    {
        LOG_INFO("[errorcode=%s]new lqm process error", "no thread");
        return;
    }
    CreateListen();
    StartTool(hostName);
}

void CLqmDataMgr::Leave(SessionKey key)
{
    const CScopedLock lock(m_mtxLife);
    if (m_setUsers.erase(key) != 0 && m_setUsers.empty())
    {
        UninitLocked();
    }
}

void CLqmDataMgr::Uninit()
{
    const CScopedLock lock(m_mtxLife);
    m_setUsers.clear();
    UninitLocked();
}

void CLqmDataMgr::SetConfig(int rttThreshold, float lossRateThreshold, int lqmCheck)
{
    const CScopedLock lock(m_mtxLife);
    if (m_pProcessMgr)
    {
        m_config.Store({lqmCheck, lossRateThreshold, rttThreshold});
        LOG_INFO("Set Media LQM Config : m_lossrateThreshold=%f,m_rttThreshold=%d,lqmCheck=%d", lossRateThreshold,
                 rttThreshold, lqmCheck);
    }
}

void CLqmDataMgr::RequestLqm(const std::string& request, SessionKey key, CLqmReceiver& receiver)
{
    const CScopedLock lock(m_mtxLife);
    if (m_pProcessMgr)
    {
        m_setUsers.insert(key);
        m_dispatcher.AddSession(key, receiver);
        PostRequest(request);
    }
}

void CLqmDataMgr::StopLqmReport(const std::string& request, SessionKey key)
{
    if (m_dispatcher.RemoveSession(key))
    {
        const CScopedLock lock(m_mtxLife);
        PostRequest(StopRequest(request));
    }
}

void CLqmDataMgr::QueueResult(std::string result, SessionKey key)
{
    m_dispatcher.Queue(key, std::move(result));
}

void CLqmDataMgr::ReportStreamLink(const Json::Value& nodes, int rtt, float lossRate, SessionKey key)
{
    Json::Value result;
    result["data"].append(LocalEntry(rtt, lossRate));
    for (const Json::Value& node : nodes)
    {
        result["data"].append(node);
    }
    QueueResult(Base::WriteStyledJson(result), key);
}

bool CLqmDataMgr::ReadPorts(const std::string& hostName)
{
    CIniFile properties;
    // Without the file every key is missing, which the lookups below answer for.
    static_cast<void>(properties.LoadFile((Base::GetLibraryPath() + "/LQM_EXE/config.properties").c_str()));
    const std::string key = PortOwner(hostName) + ".webPort";
    int clientPort = m_clientListenPort;
    // A port that is not there keeps its value, which the test below refuses.
    static_cast<void>(properties.GetIntValue(key, &clientPort));
    static_cast<void>(properties.GetIntValue("lqm." + key, &m_lqmListenPort));
    m_clientListenPort = clientPort;

    if (!IsPort(clientPort) || !IsPort(m_lqmListenPort))
    {
        LOG_INFO("[strProcessName=%s,m_clientListenPort=%d,m_lqmListenPort=%d]start lqm process cmdline",
                 hostName.c_str(), clientPort, m_lqmListenPort);
        return false;
    }
    return true;
}

void CLqmDataMgr::CreateListen()
{
    m_pListen = NET_HTTPSERVER_CreateListen(m_clientListenPort, [this](const std::string&, const std::string& body) {
        TakePush(body);
        return LocalHttp::Reply{LocalHttp::kStatusOk, kPushReply};
    });
    if (!m_pListen)
    {
        LOG_WARN(QV_ERR_UNSUPPORTED, "[this=%p]listing error NET_HTTPSERVER_CreateListen code: %d",
                 static_cast<void*>(this), NET_UTILS_GetLastError());
        return;
    }
    LOG_INFO("[this=%p]NET_HTTPSERVER_CreateListen succeed, listen port = %d", static_cast<void*>(this),
             m_clientListenPort.load());
}

void CLqmDataMgr::StartTool(const std::string& hostName)
{
    std::vector<std::string> arguments = {Base::GetLibraryPath() + "/LQM_EXE/zeduver", "-c", "-r",
                                          std::to_string(m_lqmListenPort), std::to_string(XRT_GetProcessId())};
    m_pProcessMgr = std::make_shared<CLqmProcessMgr>(std::move(arguments), hostName);
    LOG_INFO("[cmdline=%s]start lqm process cmdline", m_pProcessMgr->CommandLine().c_str());
    m_pProcessMgr->LqmInit();
}

void CLqmDataMgr::UninitLocked()
{
    if (m_pProcessMgr)
    {
        std::exchange(m_pProcessMgr, nullptr)->LqmUninit();
        m_pListen.reset();
        m_dispatcher.Stop();
    }
}

void CLqmDataMgr::PostRequest(std::string request)
{
    if (m_pProcessMgr)
    {
        // A request that a stopped loop refuses is lost unseen.
        static_cast<void>(Base::CMessageLoopForSendLinkInfo::instance().PostTask(
            std::make_unique<CResigetLqmTask>(std::move(request), m_lqmListenPort, m_pProcessMgr)));
    }
}

void CLqmDataMgr::TakePush(const std::string& body)
{
    LOG_DEBUG("Get Local data = %s", body.c_str());
    const Json::Value push = Base::ParseJson(body).value_or(Json::Value());
    const Json::Value& measurements = Base::JsonMember(push, "data");
    if (!measurements.isArray())
    {
        LOG_INFO("Get Local data error : format error : %s ", body.c_str());
        return;
    }
    for (const Json::Value& measurement : measurements)
    {
        const auto key = ReadSessionKey(measurement);
        const auto rtt = Base::JsonInt(measurement, "rtt");
        const auto lossRate = Base::JsonNumber(measurement, "lossRate");
        if (key && rtt && lossRate)
        {
            Json::Value result;
            result["data"] = LocalEntry(*rtt, *lossRate);
            result["data"]["lqmCheck"] = GetLqmCheck();
            std::string text = Base::WriteStyledJson(result);
            LOG_DEBUG("%s lossRateThreshold=%.3f", text.c_str(), m_config.Get(&LqmConfig::lossRateThreshold));
            QueueResult(std::move(text), *key);
        }
    }
}

Json::Value CLqmDataMgr::LocalEntry(int rtt, double lossRate) const
{
    const LqmConfig config = m_config.Load();
    // Compared as floats, as the threshold is one: a loss rate that is written like it is then not above it.
    const bool good = static_cast<float>(lossRate) <= config.lossRateThreshold && rtt <= config.rttThreshold;

    Json::Value entry;
    entry["nodeType"] = kLocalNode;
    entry["description"] = m_strClientToServer.Load();
    entry["rtt"] = rtt;
    entry["lossRate"] = lossRate;
    entry["networkStatus"] = good ? kNetworkGood : kNetworkBad;
    return entry;
}

} // namespace LQM_PROCESS
