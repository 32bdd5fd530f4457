#pragma once

#include "Runtime/Mutex.h"
#include "Runtime/TcpInfo.h"

#include <json/value.h>

#include <chrono>
#include <map>
#include <string>

namespace LinkTool
{

/// The connections that the tool was asked to measure. Any thread may call it.
class CLinkMonitor
{
public:
    /// Takes in {"reportAddr": {"reportUrl"}, "data": [{"sessionId", "reportInterval", addresses and ports}]}.
    /// An entry replaces its session's last one, and the interval 0 ends the session. A bad request changes nothing.
    [[nodiscard]] bool TakeRequest(const std::string& text);

    /// Measures the sessions whose interval has passed, and pushes the results.
    void ReportDueSessions();

private:
    using Clock = std::chrono::steady_clock;

    struct Session
    {
        std::string reportUrl;
        XRT_TcpConnection connection;
        std::chrono::seconds interval{};
        Clock::time_point due;
        XRT_TcpInfo last;
    };

    static std::optional<Session> ReadSession(const Json::Value& entry, const std::string& reportUrl);
    /// The pushes that are due, by their URL.
    std::map<std::string, Json::Value> MeasureDueSessions();

    CMutex m_mtxSessions{ELockRank::LinkMonitorSessions};
    std::map<std::string, Session> m_mapSessions QV_GUARDED_BY(m_mtxSessions); ///< By "sessionId".
};

} // namespace LinkTool
