/*
 * Plays live streams by URL through both clients, mostly from a real RTSP server on this machine
 * and otherwise from listeners that hang up or stay silent. Each test runs once for QV_MODE_KLS
 * and once for QV_MODE_RIVLET. A start returns QV_OK even when the connect is bound to fail, and
 * the failure comes later as a status, so the tests start, wait, and then read the player's lists.
 * The time-out set by Configure decides what a test can prove: a long one shows that nothing
 * waited for it, a short one lets a mute server fail soon.
 */
#include "RtspServer/RtspServer.h"
#include "Servers/ServerHost.h"
#include "Support/Listeners.h"
#include "Support/ThisProcess.h"
#include "quorvid/sdk/kls.h"
#include "quorvid/sdk/rivlet.h"

#include <gmock/gmock.h>

#include <future>

namespace Test
{
namespace
{

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Not;

// The "@" also ends the login in a URL, so this password tries the parsing. The tests search for
// "w0rd" because those letters stay the same if the "@" is escaped, and because the wrong password
// contains them too.
constexpr char kPassword[] = "pa@ss-w0rd";
constexpr char kLongTimeout[] = R"({"generalconfig":{"GlobalRtspTimeout":3600}})";
constexpr char kShortTimeout[] = R"({"generalconfig":{"GlobalRtspTimeout":2}})";
// Errors of Rivlet reach the host with the module's number in the bits from 16 upward and the
// client's own code added below. Those of KLS come as they are.
constexpr int kRivletCodes = QV_ERR_BASE + (QV_MODULE_RIVLET << 16);

// The 1500 frames are far more than the 25 pictures a test waits for, so the clip does not run out
// under it.
RtspServerSetup Camera(Codec codec, RtspLogin login = RtspLogin::None, bool udpOnly = false)
{
    return {.clip = {.codec = codec, .gop = 10, .frames = 1500},
            .udpOnly = udpOnly,
            .login = login,
            .user = "admin",
            .password = kPassword};
}

/// One that serves only over UDP, but refuses TCP with an answer that names no transport.
RtspServerSetup RefusingTcp(Codec codec)
{
    RtspServerSetup setup = Camera(codec);
    setup.tcpRefused = true;
    return setup;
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
        {RefusingTcp(Codec::H264), false},
    };
    // Made before the host, so that it also catches what is printed while the host starts.
    const CStderrCapture errors;
    CServerHost host;
    for (const auto& [setup, loginInUrl] : cases)
    {
        SCOPED_TRACE(&setup - &cases[0].server);
        const CRtspServer server(setup);
        CPlayer player(host);
        player.Configure(kLongTimeout);
        // The login goes either inside the URL or in the request's own fields. Both ways must get
        // past a server that asks for one, and a server that asks for none must not mind it.
        ASSERT_EQ(loginInUrl ? StartLiveByUrl(player, GetParam(), server.Url(std::string("admin:") + kPassword))
                             : StartLiveByUrl(player, GetParam(), server.Url(), {"admin", kPassword}),
                  QV_OK);
        ASSERT_TRUE(player.Window().WaitForAtLeast(25));
        EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);

        // Pictures on the screen may be skipped but not repeated or turned round: 3, 5, 6 passes
        // and 3, 3 does not.
        EXPECT_PRED1(AreRising, player.Shown());
        const DecodedVideo video = DecodeBytes(player.Stream());
        ASSERT_FALSE(video.numbers.empty());
        // The stream handed to the host may begin at any frame, but from there it must have no
        // gap. If it runs from 40 to 70, all 31 numbers have to be there.
        EXPECT_EQ(video.numbers, Numbers(video.numbers.front(), video.numbers.back()));
        EXPECT_EQ(video.complaints, "");
        EXPECT_THAT(server.Requests(), Not(HasSubstr("firstScreen")));
        if (setup.udpOnly && GetParam() == QV_MODE_KLS)
        {
            // The pattern admits the ports 60000 to 60399. It is asked of KLS alone, and only for
            // the server that forces UDP.
            EXPECT_THAT(server.Requests(), testing::ContainsRegex("client_port=60[0-3][0-9][0-9]-"));
        }
    }
    EXPECT_THAT(host.Log(), Not(HasSubstr("w0rd")));
    EXPECT_EQ(errors.Text(), "");
}

// The URLs fail in different ways: a wrong password, a path the server does not have, a port where
// nobody listens, a server that is frozen, and two file URLs that name an existing clip and still
// must not play.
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
    // The frozen server gives no answer at all, so only the time-out can end that connect.
    player.Configure(kShortTimeout);
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        player.Forget();
        ASSERT_EQ(StartLiveByUrl(player, GetParam(), url), QV_OK);
        ASSERT_TRUE(WaitForFailure(player));
        QV_StopRealPlay(player.Handle());
        // The client tells why, and so the failed connect comes as a broken stream.
        EXPECT_THAT(Failures(player), ElementsAre(testing::AllOf(Field(&Status::status, QV_STATUS_STREAM_ABNORMAL),
                                                                 Field(&Status::errorCode, Not(0)),
                                                                 Field(&Status::text, Not(HasSubstr("w0rd"))))));
        // No part of the stream may reach the host, which for the file URLs shows that the clip
        // was not read.
        EXPECT_EQ(player.BlockCount(), 0U);
    }
    EXPECT_THAT(host.Log(), Not(HasSubstr("w0rd")));
    EXPECT_EQ(errors.Text(), "");
}

TEST_P(NetworkCamera, AFailedConnectSaysWhetherTheCameraIsUnreachableOrTheUrlMalformed)
{
    const bool isKls = GetParam() == QV_MODE_KLS;
    const Status unreachable{.errorCode = isKls ? KLS_ERR_NETWORK : kRivletCodes + RIVLET_ERR_NETWORK,
                             .text = "The camera cannot be reached."};
    const Status malformed{.errorCode = isKls ? KLS_ERR_PARAMETER : kRivletCodes + RIVLET_ERR_PARAMETER,
                           .text = "An argument is missing or malformed."};
    const CHangingUpListener hangingUp;
    const std::string hangingUpAddress = "127.0.0.1:" + std::to_string(hangingUp.Port());
    // An address that hangs up counts as unreachable under either scheme. The malformed ones lack
    // a host, lack the closing bracket, or have a port that is above 65535 or not a number.
    const struct
    {
        std::string url;
        const Status& reason;
    } cases[] = {
        {"rtsp://" + hangingUpAddress + "/camera", unreachable},
        {"http://" + hangingUpAddress + "/camera", unreachable},
        {"rtsp://", malformed},
        {"rtsp:///camera", malformed},
        {"http://[::1", malformed},
        {"http://[::1/camera", malformed},
        {"rtsp://127.0.0.1:99999/camera", malformed},
        {"rtsp://127.0.0.1:55x/camera", malformed},
    };
    CServerHost host;
    CPlayer player(host);
    // With the long time-out a failure that arrives within the test's wait must come from the
    // connection or the URL itself.
    player.Configure(kLongTimeout);
    for (const auto& [url, reason] : cases)
    {
        SCOPED_TRACE(url);
        player.Forget();
        ASSERT_EQ(StartLiveByUrl(player, GetParam(), url), QV_OK);
        ASSERT_TRUE(WaitForFailure(player));
        QV_StopRealPlay(player.Handle());
        EXPECT_THAT(Failures(player), ElementsAre(testing::AllOf(Field(&Status::errorCode, reason.errorCode),
                                                                 Field(&Status::text, reason.text))));
    }
}

TEST_P(NetworkCamera, ALostServerIsReportedOnceAndPlaysAgainWhenItIsBack)
{
    CServerHost host;
    CPlayer player(host);
    player.Configure(R"({"generalconfig":{"GlobalRtspTimeout":5}})");
    // Takes the way of losing the server as a pointer to a member, so that a killed and a frozen
    // one go through the same checks. An ASSERT in here leaves only the lambda, and the test goes
    // on after it.
    const auto startAndLose = [&](CRtspServer& server, void (CRtspServer::*lose)()) {
        player.Forget();
        ASSERT_EQ(StartLiveByUrl(player, GetParam(), server.Url()), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED) && player.WaitForMorePictures());
        (server.*lose)();
        ASSERT_TRUE(WaitForFailure(player));
        // The wait above ends at the first failure, so the count is watched a while longer to
        // catch a second report of the same loss.
        EXPECT_TRUE(HoldsFor([&] { return Failures(player).size() == 1; }));
        EXPECT_THAT(Failures(player),
                    ElementsAre(testing::FieldsAre(QV_STATUS_STREAM_ABNORMAL, testing::_, Not(0), testing::_)));
    };

    // On a port that no connection of any process is given while the camera is down, so that it can come back on it.
    CRtspServer first({.port = FreePort()});
    startAndLose(first, &CRtspServer::Kill);
    // What was buffered plays out, and the decoder tells that its last picture has shown.
    EXPECT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
    // It takes over the port of the killed server, so the player meets the same address again.
    CRtspServer second({.port = first.Port()});
    startAndLose(second, &CRtspServer::Freeze);
    // The thawed server is the same one that was lost, and the player starts on it without having
    // been stopped in between.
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
    // The frozen server can't answer a goodbye, and the time-out is the long one, so a stop that
    // waited for either would hang here. A stop that the host asked for is also no failure, which
    // the last check holds it to.
    EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);
    EXPECT_TRUE(host.WaitUntilNoSessionIsOpen());
    EXPECT_THAT(Failures(player), ElementsAre());
}

/// The peer takes the connection and never answers, so the connect lasts as long as the time-out, which is far longer
/// than the tests' own: a call that waited for it would hang the test.
TEST_P(NetworkCamera, NoEndingWaitsForACameraThatNeverAnswers)
{
    enum class Ending
    {
        Stop,
        NewStart,
        Destroy,
        ReleaseEnvironment,
    };
    constexpr int kPlayersAtTheRelease = 4;
    // The camera that does answer, for the ending by a new start. It lives through both schemes.
    const CRtspServer server;
    for (const std::string scheme : {"rtsp", "http"})
    {
        CSilentListener camera;
        const std::string url = scheme + "://127.0.0.1:" + std::to_string(camera.Port()) + "/camera";
        CServerHost host;
        // The release comes last because it takes down the environment that the other endings
        // need. The next scheme begins with a new host.
        for (const Ending ending : {Ending::Stop, Ending::NewStart, Ending::Destroy, Ending::ReleaseEnvironment})
        {
            SCOPED_TRACE(url + " ending " + std::to_string(static_cast<int>(ending)));
            const int count = ending == Ending::ReleaseEnvironment ? kPlayersAtTheRelease : 1;
            std::vector<std::unique_ptr<CPlayer>> players;
            for (int started = 0; started < count; ++started)
            {
                CPlayer& player = *players.emplace_back(std::make_unique<CPlayer>(host));
                player.Configure(kLongTimeout);
                ASSERT_EQ(StartLiveByUrl(player, GetParam(), url), QV_OK);
            }
            // Each player must be in the middle of its connect when the ending comes, or the test
            // would prove nothing about waiting.
            ASSERT_TRUE(WaitUntil([&] { return camera.OpenConnections() == count; }));

            CPlayer& first = *players.front();
            switch (ending)
            {
            case Ending::Stop:
                EXPECT_EQ(QV_StopRealPlay(first.Handle()), QV_OK);
                break;
            case Ending::NewStart:
                ASSERT_EQ(StartLiveByUrl(first, GetParam(), server.Url()), QV_OK);
                EXPECT_TRUE(first.WaitForMorePictures());
                EXPECT_EQ(QV_StopRealPlay(first.Handle()), QV_OK);
                break;
            case Ending::Destroy:
                EXPECT_EQ(first.Destroy(), QV_OK);
                break;
            case Ending::ReleaseEnvironment:
                // The release runs on another thread than the one that started the players, while
                // those four still exist and are connecting. The get waits for its result.
                EXPECT_EQ(std::async(std::launch::async, QV_UnInitEnv).get(), QV_OK);
                break;
            }
            // It is not enough that the call returns: the connection that was under way must be
            // closed as well.
            EXPECT_TRUE(WaitUntil([&] { return camera.OpenConnections() == 0; }));
            EXPECT_TRUE(host.WaitUntilNoSessionIsOpen());
            for (const auto& player : players)
            {
                EXPECT_THAT(Failures(*player), ElementsAre());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mode, NetworkCamera, testing::Values(QV_MODE_KLS, QV_MODE_RIVLET),
                         testing::PrintToStringParamName());

} // namespace
} // namespace Test
