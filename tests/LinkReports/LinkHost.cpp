#include "LinkReports/LinkHost.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Runtime/File.h"

#include <httplib.h>

#include <filesystem>

namespace Test
{

CLinkHost::CLinkHost(const IniSettings& settings) : CHost(NotStarted{}, settings)
{
    AddCamera(1, {.codec = Codec::H265, .sound = Sound::ALaw});
    WritePorts(FreePort(), FreePort());
    Kls()->NameConnection({"127.0.0.1", m_connection.LocalPort(), "127.0.0.1", m_connection.RemotePort()});
    Start();
}

void CLinkHost::WritePorts(int clientPort, int toolPort)
{
    m_iClientPort = clientPort;
    WriteText(DistPath("LQM_EXE/config.properties"),
              Base::Format("demo.webPort=%d\nlqm.demo.webPort=%d\n", clientPort, toolPort));
}

std::string CLinkHost::Push(const std::string& body) const
{
    httplib::Client client("127.0.0.1", m_iClientPort);
    client.set_read_timeout(kDeadline);
    const httplib::Result reply = client.Post("/reportlink", body, "application/json");
    return reply ? reply->body : kNoReply;
}

std::vector<std::string> CLinkHost::SessionIds() const
{
    const std::string label = R"("sessionId" : ")";
    const std::string log = Log();
    std::vector<std::string> ids;
    for (size_t at = log.find(label); at != log.npos; at = log.find(label, at))
    {
        at += label.size();
        ids.push_back(log.substr(at, log.find('"', at) - at));
    }
    return ids;
}

std::vector<Json::Value> CLinkHost::Reports(const std::string& head)
{
    std::vector<Json::Value> reports;
    for (const Engine::CallRecord& call : Kls()->Calls("KLSClient_SendCustomParameter"))
    {
        std::string json;
        if (call.arguments.at(0).starts_with(head) && Base::Base64Decode(json, call.arguments[0].substr(head.size())))
        {
            reports.push_back(Base::ParseJson(json).value());
        }
    }
    return reports;
}

int CountTools(int ownerProcessId)
{
    const std::string lastArgument = '\0' + std::to_string(ownerProcessId) + '\0';
    int count = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc"))
    {
        const std::string line = XRT_ReadFile(process.path() / "cmdline").value_or("");
        count += line.find("LQM_EXE/zeduver") != line.npos && line.ends_with(lastArgument) ? 1 : 0;
    }
    return count;
}

struct CLinkPlayer::Record
{
    static void Take(int, int kind, const char* json, int length, void* user)
    {
        auto& record = *static_cast<Record*>(user);
        const Json::Value data = Base::ParseJson({json, static_cast<size_t>(length)}).value()["data"];
        record.hook();
        const std::scoped_lock lock(record.mutex);
        record.results[kind].push_back(data);
    }

    std::function<void()> hook = [] {};
    std::mutex mutex;
    std::map<int, std::vector<Json::Value>> results;
};

CLinkPlayer::CLinkPlayer(CLinkHost& host, QVPlayType playType)
    : CPlayer(host, playType), m_host(host), m_playType(playType), m_pRecord(std::make_shared<Record>())
{
    host.KeepUntilRelease(m_pRecord);
}

int CLinkPlayer::Start(const char* url)
{
    constexpr int kRecordedSeconds = 4;
    QV_SetLQMDataCallBack(Handle(), Record::Take, m_pRecord.get());
    if (m_playType == QV_PLAY_BACK)
    {
        QVBackStreamParam request{.eStreamMode = QV_MODE_KLS, .IsClearDecoderBuffer = 1, .IsCheckDecoderFinish = 1};
        SetUrl(request, url);
        SetText(request.pBeginTime, TimeText(0));
        SetText(request.pEndTime, TimeText(kRecordedSeconds));
        return StartRecording(*this, request);
    }
    QVRealStreamParam request = m_host.LiveRequest(1, QV_MODE_KLS);
    SetUrl(request, url);
    return StartLive(request);
}

std::vector<Json::Value> CLinkPlayer::Results(int kind) const
{
    const std::scoped_lock lock(m_pRecord->mutex);
    return m_pRecord->results[kind];
}

bool CLinkPlayer::WaitForResults(size_t count, int kind) const
{
    return WaitUntil([&] { return Results(kind).size() >= count; });
}

void CLinkPlayer::OnResult(std::function<void()> hook)
{
    m_pRecord->hook = std::move(hook);
}

} // namespace Test
