#include "LinkTool/LinkMonitor.h"

#include "Base/Json.h"
#include "LocalHttp/LocalHttp.h"
#include "Runtime/Mutex.h"

#include <algorithm>
#include <limits>

namespace LinkTool
{
namespace
{

std::optional<uint16_t> ReadPort(const Json::Value& entry, const char* key)
{
    const int port = Base::JsonInt(entry, key).value_or(0);
    const bool valid = port > 0 && port <= std::numeric_limits<uint16_t>::max();
    return valid ? std::optional(static_cast<uint16_t>(port)) : std::nullopt;
}

std::optional<XRT_TcpConnection> ReadConnection(const Json::Value& entry)
{
    const auto localIp = Base::JsonText(entry, "localIp");
    const auto localPort = ReadPort(entry, "localPort");
    const auto remoteIp = Base::JsonText(entry, "remoteIp");
    const auto remotePort = ReadPort(entry, "remotePort");
    if (!localIp || !localPort || !remoteIp || !remotePort)
    {
        return std::nullopt;
    }
    return XRT_TcpConnection{*localIp, *localPort, *remoteIp, *remotePort};
}

Json::Value Measurement(const std::string& sessionId, const XRT_TcpInfo& before, const XRT_TcpInfo& now)
{
    constexpr uint32_t kUsPerMs = 1000;
    const uint32_t segments = now.segments - before.segments;
    const uint32_t lost = now.lostSegments - before.lostSegments;

    Json::Value measurement;
    measurement["sessionId"] = sessionId;
    measurement["lossRate"] = segments == 0 ? 0.0 : std::min(1.0, static_cast<double>(lost) / segments);
    // Never 0, which the plug-in takes for a reset.
    measurement["rtt"] = std::max(1U, (now.roundTripUs + kUsPerMs - 1) / kUsPerMs);
    return measurement;
}

} // namespace

bool CLinkMonitor::TakeRequest(const std::string& text)
{
    const Json::Value request = Base::ParseJson(text).value_or(Json::Value());
    const std::string reportUrl = Base::JsonText(Base::JsonMember(request, "reportAddr"), "reportUrl").value_or("");
    const Json::Value& entries = Base::JsonMember(request, "data");
    if (!LocalHttp::IsLocalUrl(reportUrl) || !entries.isArray())
    {
        return false;
    }

    std::map<std::string, Session> sessions;
    for (const Json::Value& entry : entries)
    {
        const auto id = Base::JsonText(entry, "sessionId");
        const auto session = ReadSession(entry, reportUrl);
        if (!id || !session)
        {
            return false;
        }
        sessions[*id] = *session;
    }

    const CScopedLock lock(m_mtxSessions);
    sessions.merge(m_mapSessions);
    std::erase_if(sessions, [](const auto& entry) { return entry.second.interval.count() == 0; });
    m_mapSessions = std::move(sessions);
    return true;
}

void CLinkMonitor::ReportDueSessions()
{
    for (const auto& [url, push] : MeasureDueSessions())
    {
        // A push that fails is not repeated: the next interval brings a fresher one.
        static_cast<void>(NET_HTTPCLIENT_ShortLinkExchange(url, Base::WriteCompactJson(push)));
    }
}

std::optional<CLinkMonitor::Session> CLinkMonitor::ReadSession(const Json::Value& entry, const std::string& reportUrl)
{
    const std::chrono::seconds interval(Base::JsonInt(entry, "reportInterval").value_or(-1));
    if (interval.count() == 0)
    {
        return Session{};
    }
    const std::optional<XRT_TcpConnection> connection = ReadConnection(entry);
    if (interval.count() < 0 || !connection)
    {
        return std::nullopt;
    }
    return Session{reportUrl, *connection, interval, Clock::now() + interval,
                   XRT_GetTcpInfo(*connection).value_or(XRT_TcpInfo{})};
}

std::map<std::string, Json::Value> CLinkMonitor::MeasureDueSessions()
{
    const Clock::time_point now = Clock::now();
    std::map<std::string, Json::Value> pushes;
    const CScopedLock lock(m_mtxSessions);
    for (auto& [id, session] : m_mapSessions)
    {
        if (session.due > now)
        {
            continue;
        }
        session.due += session.interval * ((now - session.due) / session.interval + 1);
        if (const std::optional<XRT_TcpInfo> info = XRT_GetTcpInfo(session.connection))
        {
            pushes[session.reportUrl]["data"].append(Measurement(id, session.last, *info));
            session.last = *info;
        }
    }
    return pushes;
}

} // namespace LinkTool
