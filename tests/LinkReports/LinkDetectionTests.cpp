/*
 * Tests link measurement from end to end through the player's public functions: a player starts,
 * the shared tool measures its connection, and results come back to the player's callback. A test
 * can also push measurements itself under a player's session id, or send a message as the server
 * would. Since results arrive on their own, tests that expect silence wait until another player
 * has received more, and then compare counts.
 */
#include "LinkReports/LinkHost.h"

#include "Base/StringUtil.h"
#include "Runtime/File.h"
#include "Support/HttpFileServer.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <thread>

namespace Test
{
namespace
{

constexpr const char* kSuccess = R"({"code":"0","data":"","msg":"success"})";

// The loss rate and the rtt are inserted as raw JSON, so that a test can also pass a wrong type,
// such as a string or a list.
std::string Measurement(const std::string& sessionId, const char* lossRate, const char* rtt)
{
    return Base::Format(R"({"sessionId":"%s","lossRate":%s,"rtt":%s})", sessionId.c_str(), lossRate, rtt);
}

/// Starts the player, and answers the "sessionId" under which it can be pushed to.
std::string StartSession(CLinkHost& host, CLinkPlayer& player)
{
    // Earlier pictures are forgotten, so that the wait below is met only by a picture of this
    // start. The newest session is the last in the host's list, so no other session may start in
    // between.
    player.Forget();
    EXPECT_EQ(player.Start(), QV_OK);
    EXPECT_TRUE(player.WaitForMorePictures(1));
    const std::vector<std::string> ids = host.SessionIds();
    return ids.empty() ? "" : ids.back();
}

void RemoveTool()
{
    // Without the tool's file no tool can start, and the results that arrive are those that the
    // test sends. It must be gone before the first player starts.
    ASSERT_EQ(XRT_DeleteFile(DistPath("LQM_EXE/zeduver")), 0);
}

/// The parameter is the player's type. A live player plays from an HTTP server, a playback player from the folder,
/// whose sessions name a loopback connection of the host's.
class LinkDetectionOf : public testing::TestWithParam<QVPlayType>
{};

TEST_P(LinkDetectionOf, TheToolMeasuresTheStreamsConnection)
{
    CHttpFileServer server;
    const bool live = GetParam() == QV_PLAY_LIVE;
    const std::string clip = ClipPath({.frames = 250, .container = "ts"});
    // The server stalls one byte before the end of the clip. The download never completes, and the
    // connection stays open for the tool to measure.
    const std::string url =
        live ? server.Serve("camera.ts", {.file = clip, .stallAfter = ReadFile(clip).size() - 1}) : CLinkHost::kCamera;
    CLinkHost host;
    CLinkPlayer player(host, GetParam());
    ASSERT_EQ(player.Start(url.c_str()), QV_OK);

    ASSERT_TRUE(player.WaitFor(QV_STATUS_LINK_CONFIG));
    ASSERT_TRUE(player.WaitForResults(1));
    const Json::Value result = player.Results().front();
    EXPECT_EQ(result["nodeType"], 1);
    EXPECT_EQ(result["description"], "客户端到服务器");
    EXPECT_GE(result["rtt"].asInt(), 1);
    const std::string serverPort = live ? url.substr(url.rfind(':') + 1, url.rfind('/') - url.rfind(':') - 1)
                                        : std::to_string(host.NamedServerPort());
    EXPECT_THAT(host.Log(), testing::HasSubstr(R"("remotePort" : )" + serverPort));

    ASSERT_EQ(QV_GetLQMData(player.Handle(), nullptr, 0, nullptr), QV_OK);
    ASSERT_TRUE(player.WaitForResults(1, QV_LQM_WHOLE));
    // A whole result is a list even for a single node, hence the further index.
    EXPECT_GE(player.Results(QV_LQM_WHOLE).front()[0]["rtt"].asInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(, LinkDetectionOf, testing::Values(QV_PLAY_LIVE, QV_PLAY_BACK),
                         [](const auto& type) { return type.param == QV_PLAY_LIVE ? "LivePlayer" : "PlaybackPlayer"; });

TEST(LinkDetection, PushesAreJudgedByTheThresholdsAndBadOnesReachNobody)
{
    CLinkHost host;
    RemoveTool();
    CLinkPlayer player(host);
    const std::string id = StartSession(host, player);

    // Each of these is answered with success although nothing in it can be used: the texts have
    // the wrong shape, and the elements have an unknown id, an id that merely begins like the real
    // one, or a value of the wrong type.
    for (const std::string& bad :
         {std::string("garbage"), std::string("[]"), std::string(R"({"data":{}})"),
          R"({"data":[7,)" + Measurement("12345", "0", "5") + "," + Measurement(id + "x", "0", "5") + "," +
              Measurement(id, R"("0")", "5") + "," + Measurement(id, "0", "[5]") + "]}"})
    {
        EXPECT_EQ(host.Push(bad), kSuccess) << bad;
    }
    // The limits themselves still count as good: a loss of 0.001 with an rtt of 30 gives 1.
    // Passing one limit is enough for 2, be it the rtt of 31 or the loss of 0.002.
    EXPECT_EQ(host.Push(R"({"data":[)" + Measurement(id, "0.0005", "20") + "," + Measurement(id, "0.001", "30") + "," +
                        Measurement(id, "0", "31") + "," + Measurement(id, "0.002", "6") + "]}"),
              kSuccess);

    ASSERT_TRUE(player.WaitForResults(4));
    std::vector<std::pair<int, int>> rttAndStatus;
    for (const Json::Value& result : player.Results())
    {
        rttAndStatus.emplace_back(result["rtt"].asInt(), result["networkStatus"].asInt());
    }
    // Results come in the order of the pushes, so a bad element that got through would stand
    // before these four. The bad ones have an rtt of 5 or none that is a number, which none of the
    // good ones has.
    EXPECT_EQ(rttAndStatus, (std::vector<std::pair<int, int>>{{20, 1}, {30, 1}, {31, 2}, {6, 2}}));
}

TEST(LinkDetection, PlayersShareOneToolWhichEndsWithTheLastOfThem)
{
    CLinkHost host;
    CLinkPlayer first(host);
    CLinkPlayer second(host);
    // The compiler may choose which call runs first, but the two never overlap, so each still
    // finds its own session at the end of the list.
    EXPECT_NE(StartSession(host, first), StartSession(host, second));
    ASSERT_TRUE(first.WaitForResults(1));
    ASSERT_TRUE(second.WaitForResults(1));
    EXPECT_EQ(CountTools(getpid()), 1);

    ASSERT_EQ(QV_StopRealPlay(first.Handle()), QV_OK);
    // The count is taken after the stop has returned. Two more results for the second player then
    // show that the tool has gone on measuring, while the first player's count must not move.
    const size_t atTheStop = first.Results().size();
    ASSERT_TRUE(second.WaitForResults(second.Results().size() + 2));
    EXPECT_EQ(first.Results().size(), atTheStop);
    ASSERT_EQ(QV_StopRealPlay(second.Handle()), QV_OK);
    EXPECT_EQ(CountTools(getpid()), 0);

    StartSession(host, first);
    ASSERT_TRUE(first.WaitForResults(atTheStop + 1));
    // The first player is still playing here. Closing the environment must end both the tool and
    // the listener, which is why the push gets no reply.
    ASSERT_EQ(QV_UnInitEnv(), QV_OK);
    EXPECT_EQ(CountTools(getpid()), 0);
    EXPECT_EQ(host.Push(R"({"data":[]})"), CLinkHost::kNoReply);
}

TEST(LinkDetection, TheToolOutlivesTheThreadThatStartedItButNotAKilledHost)
{
    // In this style the child is a plain fork that runs the lambda directly, without starting the
    // test program again.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string idFile = TempFolder() + "/host";
    const auto playAndDie = [&] {
        CLinkHost host;
        CLinkPlayer player(host);
        // If a condition fails, the lambda returns instead of killing the process, and ASSERT_EXIT
        // reports that the child did not die by SIGKILL.
        if (player.Start() == QV_OK && player.WaitForResults(1) && CountTools(getpid()) == 1)
        {
            // The child's process id is known only to the child, so it leaves the id in a file for
            // the parent, which then waits until that process has no tool left.
            WriteText(idFile, std::to_string(getpid()));
            raise(SIGKILL);
        }
    };
    ASSERT_EXIT(playAndDie(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(WaitUntil([&] { return CountTools(std::stoi(ReadText(idFile))) == 0; }));
}

TEST(LinkDetection, VideoPlaysOnWhenItCannotStart)
{
    CLinkHost host;
    CLinkPlayer player(host);
    // Its remote end is a port that is already in use, on which the client's listener cannot be
    // opened.
    const CTcpConnection taken;
    const auto expectPlayAndReason = [&](int clientPort, const char* reason) {
        host.WritePorts(clientPort, FreePort());
        StartSession(host, player);
        EXPECT_TRUE(player.WaitForMorePictures());
        EXPECT_THAT(host.Log(), testing::HasSubstr(reason));
        EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);
    };
    // The port is one above the highest that exists. Each case stops the player again, so that the
    // next start reads the new ports.
    expectPlayAndReason(65536, "m_clientListenPort=65536");
    // On Linux, 98 is EADDRINUSE.
    expectPlayAndReason(taken.RemotePort(), "listing error NET_HTTPSERVER_CreateListen code: 98");
    // This case comes last, since the two before it must fail for their ports and not for the
    // missing tool.
    RemoveTool();
    expectPlayAndReason(FreePort(), "[error=2] Init lqm process fail.");
}

TEST(LinkDetection, NoResultFollowsAStopHoweverManyFlow)
{
    CLinkHost host;
    // Keeps playing through all rounds, so that the tool and the listener live on when the other
    // player stops. Its own results show that messages still flow.
    CLinkPlayer keeper(host);
    StartSession(host, keeper);
    for (int round = 0; round < 6; ++round)
    {
        CLinkPlayer player(host);
        // Stopping the player or asking for data from within its own result callback must be
        // refused.
        player.OnResult([handle = player.Handle()] {
            EXPECT_NE(QV_StopRealPlay(handle), QV_OK);
            EXPECT_NE(QV_GetLQMData(handle, nullptr, 0, nullptr), QV_OK);
        });
        const std::string push = R"({"data":[)" + Measurement(StartSession(host, player), "0", "5") + "]}";
        // Pushes without a pause, so that results are under way whenever the player stops. The
        // thread is declared after the player and the text that it sends, so it is stopped and
        // joined before either is destroyed.
        const std::jthread pusher([&](const std::stop_token& stop) {
            while (!stop.stop_requested())
            {
                host.Push(push);
                host.Kls()->SendMessage(16, 0, R"({"type":1,"data":[{"nodeType":2}]})");
            }
        });
        ASSERT_TRUE(player.WaitForResults(3));
        // A second start with no stop before it, after which results must keep coming.
        ASSERT_EQ(player.Start(), QV_OK);
        ASSERT_TRUE(player.WaitForResults(player.Results().size() + 3));
        // Even rounds stop the player first and check that it stays silent. Odd rounds destroy it
        // while it still plays and results flow.
        if (round % 2 == 0)
        {
            ASSERT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);
            const size_t atTheStop = player.Results().size();
            ASSERT_TRUE(keeper.WaitForResults(keeper.Results(QV_LQM_WHOLE).size() + 5, QV_LQM_WHOLE));
            EXPECT_EQ(player.Results().size(), atTheStop);
        }
        EXPECT_EQ(player.Destroy(), QV_OK);
    }
}

// As a host does that frees what the callback uses once it has cleared it.
TEST(LinkDetection, ACallbackThatClearsItselfGetsNoResultAfterThat)
{
    CLinkHost host;
    CLinkPlayer keeper(host);
    StartSession(host, keeper);
    CLinkPlayer player(host);
    // -1 means that the callback has not run yet. It also makes the callback clear itself just
    // once, and it is atomic because the callback and the waiting test may use it from different
    // threads.
    std::atomic<int> answer = -1;
    player.OnResult([&answer, handle = player.Handle()] {
        if (answer == -1)
        {
            answer = QV_SetLQMDataCallBack(handle, nullptr, nullptr);
        }
    });
    const std::string push = R"({"data":[)" + Measurement(StartSession(host, player), "0", "5") + "]}";
    const std::jthread pusher([&](const std::stop_token& stop) {
        while (!stop.stop_requested())
        {
            host.Push(push);
            host.Kls()->SendMessage(16, 0, R"({"type":1,"data":[{"nodeType":2}]})");
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return answer != -1; }));
    EXPECT_EQ(answer, QV_OK);
    const auto moreForTheKeeper = [&] {
        return keeper.WaitForResults(keeper.Results(QV_LQM_WHOLE).size() + 5, QV_LQM_WHOLE);
    };
    // The first wait gives a delivery that had begun before the clearing time to finish. Only then
    // is the count taken, over single and whole results together, and it must be the same after
    // the second wait.
    ASSERT_TRUE(moreForTheKeeper());
    const size_t afterTheClear = player.Results().size() + player.Results(QV_LQM_WHOLE).size();
    ASSERT_TRUE(moreForTheKeeper());
    EXPECT_EQ(player.Results().size() + player.Results(QV_LQM_WHOLE).size(), afterTheClear);
}

} // namespace
} // namespace Test
