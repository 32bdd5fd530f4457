#include "HostSupport/Player.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using testing::ElementsAre;

TEST(GeneralConfig, AnswersForEachKindOfText)
{
    CHost host;
    CPlayer player(host);
    const std::pair<const char*, int> cases[] = {
        {R"({})", QV_OK},
        {R"(key=value)", QV_ERR_PARAMS},
        {R"([{"generalconfig": {}}])", QV_ERR_PARAMS},
        {R"({"generalconfig": [1], "instance_config": 2, "TakeStreamSDK": {"Http": "x", "KCVSDK": [3]}})", QV_OK},
        {R"({"generalconfig": {"GlobalRtspTimeout": "0", "DisplayErrorRate": 3000000000}})", QV_OK},
        {R"({"generalconfig": {"KwomoPlaybackSearchType": 7, "SmoothSwithchMode": 3, "SetTimeCorrection": 2}})", QV_OK},
        {R"({"instance_config": {"instancetype": 0, "fixMemory": {"a": 1}, "fixtime": 1e99}})", QV_OK},
        {R"({"generalconfig": {"GlobalRtspTimeout": 0}})", QV_CONFIG_KEY_REFUSED},
        {R"({"generalconfig": {"SecretKeyType": ""}})", QV_CONFIG_KEY_REFUSED},
        {R"({"generalconfig": {"WaterConfig": {}}})", QV_CONFIG_KEY_REFUSED},
        {R"({"TakeStreamSDK": {"KCVSDK": {"DualStream": {"PicStreamType": 4}}}})", QV_CONFIG_KEY_REFUSED},
        {R"({"TakeStreamSDK": {"Http": {"HttpAuthorization": {"Authorization": 1, "Date": "x"}}}})",
         QV_CONFIG_KEY_REFUSED},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(player.Configure(text), expected) << text;
    }
    EXPECT_EQ(QV_SetGeneralConfig(player.Handle(), "{} ", 2), QV_ERR_PARAMS);
}

TEST(GeneralConfig, OneRefusedKeyLeavesTheOthersInEffectAndATextThatIsNotStrictJsonNone)
{
    CHost host(CHost::NotStarted{});
    const CSdk& kls = host.Sdk(kKlsSdk);
    host.AddCamera(1);
    host.Start();
    CPlayer player(host);
    EXPECT_EQ(player.Configure(R"({"generalconfig": {"DisplayErrorRate": 101, "GlobalRtspTimeout": 47}})"),
              QV_CONFIG_KEY_REFUSED);
    const std::string keys = R"({"generalconfig": {"GlobalRtspTimeout": 48}})";
    for (const std::string& text : {keys + " garbage", keys + "]]]", keys + keys,
                                    std::string(R"({"generalconfig": {"GlobalRtspTimeout": 48 /* seconds */}})")})
    {
        EXPECT_EQ(player.Configure(text), QV_ERR_PARAMS) << text;
    }

    QVRealStreamParam request{.eStreamMode = QV_MODE_KLS};
    SetUrl(request, "rtsp://local/1");
    ASSERT_EQ(player.StartLive(request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED));
    EXPECT_THAT(kls->Calls("KLSClient_SetRtspTimeout").at(0).arguments, testing::Contains("47"));
}

TEST(DecoderSettings, AWishForTheGpuIsAnsweredAndThePicturePlays)
{
    CHost host;
    host.AddCamera(1);
    for (const int gpu : {1, 2})
    {
        CPlayer player(host);
        EXPECT_EQ(QV_SetDecodeGPU(player.Handle(), gpu), QV_OK);
        EXPECT_EQ(QV_SetDecodeThreadNum(player.Handle(), UINT32_MAX), QV_OK);
        ASSERT_EQ(player.StartLive(1), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_FIRST_PICTURE));
        EXPECT_EQ(player.Count(QV_STATUS_SOFTWARE_DECODING), gpu == 1 ? 1U : 0U);
    }
}

TEST(PortRanges, TheValidOnesReachBothSdks)
{
    struct Case
    {
        IniSettings settings;
        const char* klsText;
        std::vector<std::vector<std::string>> deviceCalls;
    };
    const Case cases[] = {
        {{}, "Conn=4&Rtsp=10&tcp_port_base=49152&tcp_port_count=16383", {{"0", "49152", "65535"}}},
        {{{"UdpMinPort", 50000}, {"UdpMaxPort", 50100}},
         "Conn=4&Rtsp=10&udp_port_base=50000&udp_port_count=100",
         {{"1", "50000", "50100"}}},
    };
    EXPECT_EQ(QV_SetPortRange(60000, 60000, 49151, 60399), QV_ERR_PARAMS);
    ASSERT_EQ(QV_SetPortRange(0, 0, 49152, 65535), QV_OK);
    for (const Case& one : cases)
    {
        CHost host(CHost::NotStarted{}, one.settings);
        const CSdk& kls = host.Sdk(kKlsSdk);
        host.Start();

        EXPECT_THAT(kls->Calls().at(0).arguments, ElementsAre(one.klsText));
        EXPECT_EQ(kls->Calls().at(1).name, "KLSClient_InitLibEx");
        std::vector<std::vector<std::string>> deviceCalls;
        for (const Engine::CallRecord& call : host.Device()->Calls("LNK_DEV_SetSDKLocalCfg"))
        {
            deviceCalls.push_back(call.arguments);
        }
        EXPECT_EQ(deviceCalls, one.deviceCalls);
    }
}

TEST(StreamDump, FollowsItsSwitchInMidStream)
{
    CHost host(CHost::NotStarted{});
    const CSdk& kls = host.Sdk(kKlsSdk);
    host.AddCamera(1, {.gop = 5});
    host.Start();
    CPlayer player(host);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());

    const auto klsWasTold = [&](const char* setting) {
        return WaitUntil([&] { return kls->Calls("KLSClient_SetCustomParams").back().arguments.at(0) == setting; });
    };
    CHost::WriteSettings({{"IsWriteWholeStream", 1}});
    ASSERT_TRUE(klsWasTold("SaveStream=1"));
    ASSERT_TRUE(player.WaitForBlocks(player.BlockCount() + 15));
    CHost::WriteSettings({});
    ASSERT_TRUE(klsWasTold("SaveStream=0"));

    std::vector<std::string> dumps = FilesIn(LogFolder());
    std::erase_if(dumps, [](const std::string& path) { return !path.ends_with(".mp4"); });
    ASSERT_EQ(dumps.size(), 1U);
    EXPECT_THAT(ReadText(dumps[0]), testing::StartsWith("ZQRB"));
    EXPECT_GE(DecodeFile(dumps[0]).numbers.size(), 5U);
}

} // namespace
} // namespace Test
