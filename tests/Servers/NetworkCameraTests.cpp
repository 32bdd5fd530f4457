#include "RtspServer/RtspServer.h"
#include "Servers/ServerHost.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Not;

constexpr char kPassword[] = "pa@ss-w0rd";
constexpr char kLongTimeout[] = R"({"generalconfig":{"GlobalRtspTimeout":3600}})";
constexpr char kShortTimeout[] = R"({"generalconfig":{"GlobalRtspTimeout":2}})";

RtspServerSetup Camera(Codec codec, RtspLogin login = RtspLogin::None, bool udpOnly = false)
{
    return {.clip = {.codec = codec, .gop = 10, .frames = 1500},
            .udpOnly = udpOnly,
            .login = login,
            .user = "admin",
            .password = kPassword};
}

/// The parameter is the stream mode.
using NetworkCamera = testing::TestWithParam<int>;

TEST_P(NetworkCamera, ShowsInOrderOverEachTransportAndLogin)
{
    const struct
    {
        RtspServerSetup server;
        bool loginInUrl;
    } cases[] = {
        {Camera(Codec::H264), false},
        {Camera(Codec::H265, RtspLogin::None, true), false},
        {Camera(Codec::H264, RtspLogin::Basic), true},
        {Camera(Codec::H265, RtspLogin::Digest), false},
    };
    const CStderrCapture errors;
    CServerHost host;
    for (const auto& [setup, loginInUrl] : cases)
    {
        SCOPED_TRACE(&setup - &cases[0].server);
        const CRtspServer server(setup);
        CPlayer player(host);
        player.Configure(kLongTimeout);
        ASSERT_EQ(loginInUrl ? StartLiveByUrl(player, GetParam(), server.Url(std::string("admin:") + kPassword))
                             : StartLiveByUrl(player, GetParam(), server.Url(), {"admin", kPassword}),
                  QV_OK);
        ASSERT_TRUE(player.Window().WaitForAtLeast(25));
        EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);

        EXPECT_PRED1(AreRising, player.Shown());
        const DecodedVideo video = DecodeBytes(player.Stream());
        ASSERT_FALSE(video.numbers.empty());
        EXPECT_EQ(video.numbers, Numbers(video.numbers.front(), video.numbers.back()));
        EXPECT_EQ(video.complaints, "");
        EXPECT_THAT(server.Requests(), Not(HasSubstr("firstScreen")));
        if (setup.udpOnly && GetParam() == QV_MODE_KLS)
        {
            EXPECT_THAT(server.Requests(), testing::ContainsRegex("client_port=60[0-3][0-9][0-9]-"));
        }
    }
    EXPECT_THAT(host.Log(), Not(HasSubstr("w0rd")));
    EXPECT_EQ(errors.Text(), "");
}

TEST_P(NetworkCamera, EachFailedConnectGivesOneStatusWithACodeAndNoPassword)
{
    const CStderrCapture errors;
    CServerHost host;
    const CRtspServer server(Camera(Codec::H264, RtspLogin::Digest));
    CRtspServer mute;
    mute.Freeze();
    const std::string login = std::string("admin:") + kPassword;
    const std::string urls[] = {
        server.Url("admin:wrong-w0rd"),
        server.Url(login) + "-elsewhere",
        "rtsp://" + login + "@127.0.0.1:" + std::to_string(FreePort()) + "/camera",
        mute.Url(login),
        "file://" + ClipPath(),
        "file:" + ClipPath(),
    };
    CPlayer player(host);
    player.Configure(kShortTimeout);
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        player.Forget();
        ASSERT_EQ(StartLiveByUrl(player, GetParam(), url), QV_OK);
        ASSERT_TRUE(WaitForFailure(player));
        QV_StopRealPlay(player.Handle());
        EXPECT_THAT(Failures(player), ElementsAre(testing::AllOf(Field(&Status::errorCode, Not(0)),
                                                                 Field(&Status::text, Not(HasSubstr("w0rd"))))));
        EXPECT_EQ(player.BlockCount(), 0U);
    }
    EXPECT_THAT(host.Log(), Not(HasSubstr("w0rd")));
    EXPECT_EQ(errors.Text(), "");
}

TEST_P(NetworkCamera, ALostServerIsReportedOnceAndPlaysAgainWhenItIsBack)
{
    CServerHost host;
    CPlayer player(host);
    player.Configure(R"({"generalconfig":{"GlobalRtspTimeout":5}})");
    const auto startAndLose = [&](CRtspServer& server, void (CRtspServer::*lose)()) {
        player.Forget();
        ASSERT_EQ(StartLiveByUrl(player, GetParam(), server.Url()), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED) && player.WaitForMorePictures());
        (server.*lose)();
        ASSERT_TRUE(WaitForFailure(player));
        EXPECT_TRUE(HoldsFor([&] { return Failures(player).size() == 1; }));
        EXPECT_THAT(Failures(player),
                    ElementsAre(testing::FieldsAre(QV_STATUS_STREAM_ABNORMAL, testing::_, Not(0), testing::_)));
    };

    CRtspServer first;
    startAndLose(first, &CRtspServer::Kill);
    CRtspServer second({.port = first.Port()});
    startAndLose(second, &CRtspServer::Freeze);
    second.Thaw();
    ASSERT_EQ(StartLiveByUrl(player, GetParam(), second.Url()), QV_OK);
    EXPECT_TRUE(player.WaitForMorePictures());
}

TEST_P(NetworkCamera, AStopNeverWaitsForAFrozenServer)
{
    CServerHost host;
    CRtspServer server;
    CPlayer player(host);
    player.Configure(kLongTimeout);
    ASSERT_EQ(StartLiveByUrl(player, GetParam(), server.Url()), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED) && player.WaitForMorePictures());
    server.Freeze();
    EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);
    EXPECT_TRUE(host.WaitUntilNoSessionIsOpen());
    EXPECT_THAT(Failures(player), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(Mode, NetworkCamera, testing::Values(QV_MODE_KLS, QV_MODE_RIVLET),
                         testing::PrintToStringParamName());

} // namespace
} // namespace Test
