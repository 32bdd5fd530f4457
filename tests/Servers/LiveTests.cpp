#include "Servers/ServerHost.h"
#include "quorvid/sdk/kls.h"
#include "quorvid/sdk/rivlet.h"

#include <gmock/gmock.h>

#include <future>

namespace Test
{
namespace
{

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;

const ClipRecipe kLongClip{.gop = 10, .frames = 1500};

void ExpectEveryFrameInOrder(CPlayer& player)
{
    ASSERT_TRUE(player.Window().WaitForAtLeast(15));
    EXPECT_EQ(QV_ForceIFrame(player.Handle()), QV_OK);
    EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);

    EXPECT_PRED1(AreRising, player.Shown());
    const DecodedVideo video = DecodeBytes(player.Stream());
    EXPECT_EQ(video.numbers, Numbers(0, static_cast<int>(video.numbers.size()) - 1));
    EXPECT_EQ(video.complaints, "");
    EXPECT_EQ(player.Count(QV_STATUS_STREAM_STARTED), 1U);
    EXPECT_THAT(Failures(player), ElementsAre());
    player.Forget();
}

TEST(LiveByUrl, EveryModeAndTheGatewayStartShowTheCameraInOrder)
{
    CServerHost host;
    host.AddCamera(1, kLongClip);
    CPlayer player(host);
    for (const int mode : {QV_MODE_KLS, QV_MODE_RIVLET, QV_MODE_KLS_UNCHANGED})
    {
        SCOPED_TRACE(mode);
        player.Window().Expose();
        ASSERT_EQ(StartLiveByUrl(player, mode, kCameraUrl), QV_OK);
        ExpectEveryFrameInOrder(player);
    }

    QVPxgRealStreamParam request{.hHandle = player.Window().Id(), .strLocalIP = "10.0.0.7"};
    SetUrl(request, kCameraUrl);
    player.Window().Expose();
    ASSERT_EQ(QV_StartRealPlayPXG(player.Handle(), &request), QV_OK);
    ExpectEveryFrameInOrder(player);
    EXPECT_THAT(host.Kls()->Calls("KLSClient_SetSessionParams").back().arguments,
                ElementsAre(R"({"localIp":"10.0.0.7"})"));
}

TEST(LiveByUrl, RivletLosesNoBlockToTheHeadThatItMakesUp)
{
    CServerHost host;
    host.AddCamera(1, kLongClip);
    host.Client(QV_MODE_RIVLET)->LeaveOutHead();
    CPlayer player(host);
    ASSERT_EQ(StartLiveByUrl(player, QV_MODE_RIVLET, kCameraUrl), QV_OK);
    ExpectEveryFrameInOrder(player);
}

TEST(LiveByUrl, AFailedConnectSaysWhyWithoutThePasswordOfTheClientsText)
{
    CServerHost host;
    host.Kls()->FailCall({.name = "KLSClient_Start", .code = 42, .text = "rtsp://me:se@cret@cam/1 refused"});
    host.Client(QV_MODE_RIVLET)
        ->FailCall({.name = "Rivlet_Start", .code = 42, .text = "rtsp://me:se@cret@cam/1 refused"});
    CPlayer player(host);
    for (const auto& [mode, code] : {std::pair{QV_MODE_KLS, 42}, {QV_MODE_RIVLET, 0x0E4A002A}})
    {
        player.Forget();
        ASSERT_EQ(StartLiveByUrl(player, mode, "rtsp://me:se@cret@local/1"), QV_OK);
        ASSERT_TRUE(WaitForFailure(player));
        EXPECT_THAT(Failures(player),
                    ElementsAre(FieldsAre(QV_STATUS_STREAM_ABNORMAL, _, code, "rtsp://cam/1 refused")));
        EXPECT_TRUE(host.WaitUntilNoSessionIsOpen());
    }
    EXPECT_THAT(host.Log(), Not(HasSubstr("cret")));
}

TEST(LiveByUrl, AClientThatLacksEntryPointsStillReportsItsFailures)
{
    CHost host{CHost::NotStarted{}};
    host.AddCamera(1, kLongClip);
    host.Sdk(kKlsSdk).LeaveOut("KLSClient_GetLastError");
    host.Sdk(kRivletSdk).LeaveOut("Rivlet_ForceIFrame");
    host.Sdk(kRivletSdk).LeaveOut("Rivlet_GetErrMsgByErrCode");
    host.Start();
    CPlayer player(host);

    ASSERT_EQ(StartLiveByUrl(player, QV_MODE_KLS, "rtsp://local/9"), QV_OK);
    ASSERT_TRUE(WaitForFailure(player));
    EXPECT_EQ(Failures(player).front().errorCode, KLS_ERR_NO_CAMERA);

    player.Forget();
    ASSERT_EQ(StartLiveByUrl(player, QV_MODE_RIVLET, kCameraUrl), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures() && player.WaitFor(QV_STATUS_STREAM_STARTED));
    EXPECT_EQ(QV_ForceIFrame(player.Handle()), QV_ERR_RIVLET_ENTRY_MISSING);
    host.Sdk(kRivletSdk)->BreakStreams();
    ASSERT_TRUE(WaitForFailure(player));
    EXPECT_EQ(Failures(player).front().errorCode, RIVLET_MSG_STREAM_BROKEN);
}

TEST(LiveByUrl, AStopDuringASlowConnectReturnsAndLeavesNoSession)
{
    CServerHost host;
    host.AddCamera(1, kLongClip);
    for (const int mode : {QV_MODE_KLS, QV_MODE_RIVLET})
    {
        CSdk& client = host.Client(mode);
        CPlayer player(host);
        client->DelayConnects(std::chrono::hours(1));
        ASSERT_EQ(StartLiveByUrl(player, mode, kCameraUrl), QV_OK);
        ASSERT_TRUE(WaitUntil([&] { return client->PendingConnects() == 1; }));

        auto stop = std::async(std::launch::async, QV_StopRealPlay, player.Handle());
        client->DelayConnects(std::chrono::milliseconds(300));
        stop.get();
        EXPECT_TRUE(host.WaitUntilNoSessionIsOpen());
    }
}

} // namespace
} // namespace Test
