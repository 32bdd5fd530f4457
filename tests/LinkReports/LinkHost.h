#pragma once

#include "HostSupport/Recording.h"
#include "Support/TcpConnection.h"
#include "Support/ThisProcess.h"

#include <json/value.h>

namespace Test
{

/// A host whose link tool has free ports, with camera 1 behind KLS and a loopback connection for it to name.
class CLinkHost : public CHost
{
public:
    static constexpr const char* kCamera = "rtsp://local/1";

    explicit CLinkHost(const IniSettings& settings = {{"IsOpenLQM", 1}});

    void WritePorts(int clientPort, int toolPort);
    int ClientPort() const { return m_iClientPort; }
    /// The server's port of the connection that sessions on the folder name.
    int NamedServerPort() const { return m_connection.RemotePort(); }
    CSdk& Kls() { return Sdk(kKlsSdk); }

    /// Posts to the plug-in as the tool does, and answers the reply's body, or kNoReply.
    std::string Push(const std::string& body) const;
    static constexpr const char* kNoReply = "no reply";
    /// The "sessionId" of each request that the plug-in has made.
    std::vector<std::string> SessionIds() const;
    /// The decoded reports with that head which the server has received.
    std::vector<Json::Value> Reports(const std::string& head);

private:
    const CTcpConnection m_connection;
    int m_iClientPort = 0;
};

/// The link tools that run for that owner.
int CountTools(int ownerProcessId);

/// A player that keeps the results of its link-quality callback.
class CLinkPlayer : public CPlayer
{
public:
    explicit CLinkPlayer(CLinkHost& host, QVPlayType playType = QV_PLAY_LIVE);

    /// Sets the callback, which a stop clears, and starts the URL through KLS: a playback player its first seconds.
    int Start(const char* url = CLinkHost::kCamera);

    /// The "data" of each result of that kind.
    std::vector<Json::Value> Results(int kind = QV_LQM_SINGLE) const;
    [[nodiscard]] bool WaitForResults(size_t count, int kind = QV_LQM_SINGLE) const;
    /// Runs inside the callback. Set it before the start.
    void OnResult(std::function<void()> hook);

private:
    struct Record;

    CLinkHost& m_host;
    const QVPlayType m_playType;
    const std::shared_ptr<Record> m_pRecord;
};

} // namespace Test
