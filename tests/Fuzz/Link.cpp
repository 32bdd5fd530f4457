// The texts of link detection and of the reports: a server's messages, the tool's requests and pushes, the decoder's
// figures. Link detection itself is not started, so nothing is sent anywhere.

#include "Fuzz.h"

#include "Base/Json.h"
#include "LinkQuality/ClientHardwareInfo.h"
#include "LinkQuality/FirstScreen.h"
#include "LinkQuality/LqmDataMgr.h"
#include "LinkTool/LinkMonitor.h"
#include "PlayerCore/PlayerManager.h"
#include "quorvid/sdk/kls.h"

namespace
{

void GiveToPlayer(const std::string& text)
{
    QuorvidPluginManager::CPlayerManager player(QV_PLAY_BACK, 1);
    PlaybackLogical::CStreamDataCallback& source = player;
    static_cast<void>(
        player.SetLQMDataCallBack([](int, int, const char*, int, void*) {}, nullptr)); // No delivery runs yet.
    for (const int type : {KLS_MSGNOTIFY_LQM_CONF, KLS_MSGNOTIFY_QUALITY_CONF, KLS_MSGNOTIFY_LINK_INFO,
                           KLS_MSGNOTIFY_LQM_DATA, KLS_MSGNOTIFY_PLAY_REFERENCE})
    {
        source.StreamMsg(PlaybackLogical::StreamMsgKind::Kls, type, text.c_str(), nullptr, nullptr, nullptr, 0);
    }
    player.CallBackLqmInfo(text);
    player.CloseAll();
}

void MakeReports(const std::string& text)
{
    using namespace LQM_PROCESS;
    Json::Value tree = Base::ParseJson(text).value_or(Json::Value());
    CPlayQuality quality;
    quality.AddSample(FindLocalEntry(tree), {}, 0, 0);
    Base::WriteCompactJson(quality.ReportOfDecoder(Base::JsonMember(tree, "values"), {}, {}));
    Base::WriteCompactJson(quality.ReportOfSamples({}));
    Base::WriteCompactJson(FirstScreenReport(text, Json::objectValue, 0, text.size() % 2 != 0));
    MakeOpenTimesRelative(tree, 1, 2);
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(data, data + size);
    GiveToPlayer(text);
    MakeReports(text);
    LQM_PROCESS::CLqmDataMgr::instance().TakePush(text);
    static_cast<void>(LinkTool::CLinkMonitor().TakeRequest(text)); // Whether it was taken: any answer will do.
    return 0;
}
