#include "Runtime/Event.h"
#include "Sources/DeviceTest.h"
#include "StreamLive/RealStream.h"
#include "StreamLive/RealStreamMgr.h"
#include "StreamLive/RealStreamWrapper.h"
#include "StreamLive/SilenceWatch.h"

#include <thread>

namespace Test
{
namespace
{

using namespace std::chrono_literals;
using namespace PreviewLogical;

class LiveStream : public CDeviceTest
{
protected:
    ~LiveStream() override
    {
        m_holder.StopTakeStream(m_player);
        // Before the clean-up loop stops, since a stream left during its connect goes there once the connect has ended.
        EXPECT_TRUE(WaitUntil([] { return !CRealStreamMgr::Instance().KeepsAny(); }));
    }

    RealStreamParam Camera(RealStreamSrc source = RealStreamSrc::Device, int channel = kCamera) const
    {
        return {.enumSrc = source, .userID = m_iLogin, .noChannel = channel};
    }

    void ExpectFailure(const RealStreamParam& param, int code)
    {
        CRecorder player;
        ASSERT_TRUE(m_holder.StartTakeStream(player, param));
        EXPECT_TRUE(player.WaitFor(Failed(code))) << testing::PrintToString(player.Seen());
        EXPECT_NE(m_holder.MakeKeyFrame(), QV_OK);
        m_holder.StopTakeStream(player);
        EXPECT_EQ(player.Seen(), (Events{Failed(code), "stopped"}));
    }

    CRealStreamWrapper m_holder;
};

TEST_F(LiveStream, DeliversOneHeadAndEveryFrameWhetherOrNotTheDeviceSendsAHead)
{
    for (const RealStreamSrc source : {RealStreamSrc::Device, RealStreamSrc::DeviceZeroChannel})
    {
        for (const bool withoutHead : {false, true})
        {
            SCOPED_TRACE(testing::Message() << static_cast<int>(source) << ' ' << withoutHead);
            m_sdk->LeaveOutHead(withoutHead);
            CRecorder player;
            ASSERT_TRUE(m_holder.StartTakeStream(player, Camera(source)));
            EXPECT_TRUE(WaitUntil([&] { return player.Blocks() >= 5; }));
            m_holder.StopTakeStream(player);

            EXPECT_EQ(player.Count("started"), 1);
            EXPECT_EQ(player.Count("head"), 1);
            EXPECT_EQ(player.Seen().back(), "stopped");
            EXPECT_EQ(DecodeBytes(player.Stream()).numbers, Numbers(0, player.Blocks() - 1));
        }
    }
}

TEST_F(LiveStream, ReportsWhyAConnectFailed)
{
    ExpectFailure({.noChannel = kCamera}, QV_ERR_DEVICE_NO_LOGIN);
    ExpectFailure(Camera(static_cast<RealStreamSrc>(5)), QV_ERR_UNSUPPORTED);
    for (const RealStreamSrc source : {RealStreamSrc::Device, RealStreamSrc::DeviceZeroChannel})
    {
        ExpectFailure(Camera(source, kUnknownCamera), ConvertVantorError(LNK_DEV_ERR_NO_CAMERA));
    }

    m_sdk->FailCall({.name = "LNK_DEV_SetRealDataCallBackEx", .code = LNK_DEV_ERR_RESOURCES});
    ExpectFailure(Camera(), ConvertVantorError(LNK_DEV_ERR_RESOURCES));

    m_sdk.LeaveOut("LNK_DEV_RealPlay_V40");
    LoadEntryPoints();
    ExpectFailure(Camera(), QV_ERR_SDK_ENTRY_MISSING);
}

TEST_F(LiveStream, AsksTheDeviceForAKeyFrameOfTheStreamTypesThatHaveOne)
{
    EXPECT_EQ(m_holder.MakeKeyFrame(), QV_ERR_NO_SOURCE);

    for (const auto& [streamType, result] : {std::pair{3, QV_OK}, std::pair{4, QV_ERR_DEVICE_NO_KEY_FRAME}})
    {
        CRecorder player;
        RealStreamParam param = Camera();
        param.enumStreamType = streamType;
        // The statuses judge the start.
        static_cast<void>(m_holder.StartTakeStream(player, param));
        EXPECT_TRUE(player.WaitFor("started"));
        EXPECT_EQ(m_holder.MakeKeyFrame(), result);
        m_holder.StopTakeStream(player);
    }
    EXPECT_EQ(m_sdk->Calls("LNK_DEV_RemoteControl").size(), 1U);
}

TEST_F(LiveStream, ACallbackThatAStopWaitsForMayQueryButNeitherStartNorStop)
{
    XRT_Event stopping;
    m_player.onEvent = [&](const std::string& event) {
        if (event == "data")
        {
            stopping.Wait();
            EXPECT_TRUE(HoldsFor([&] { return m_player.Count("stopped") == 0; }, 100ms));
        }
        double lossRate = 0;
        EXPECT_EQ(m_holder.GetLossRate(1, &lossRate), -1);
        // Only that it returns from inside the observer counts.
        static_cast<void>(m_holder.MakeKeyFrame());
        m_holder.StopTakeStream(m_player);
        EXPECT_FALSE(m_holder.StartTakeStream(m_player, Camera()));
    };
    // The data judges the start.
    static_cast<void>(m_holder.StartTakeStream(m_player, Camera()));
    EXPECT_TRUE(m_player.WaitFor("data"));

    stopping.Set();
    m_holder.StopTakeStream(m_player);
    EXPECT_EQ(m_player.Count("stopped"), 1);
    EXPECT_EQ(m_player.Seen().back(), "stopped");
}

TEST_F(LiveStream, AStopAtAnyMomentOfTheStartLeavesNothingBehind)
{
    const std::jthread querier([&](const std::stop_token& stop) {
        while (!stop.stop_requested())
        {
            // A request may be refused while the stream stops; only that it returns counts.
            static_cast<void>(m_holder.MakeKeyFrame());
            std::this_thread::sleep_for(200us);
        }
    });
    for (int round = 0; round < 40; ++round)
    {
        // On the heap, so that a call after the stop is a use after free.
        const auto player = std::make_unique<CRecorder>();
        ASSERT_TRUE(m_holder.StartTakeStream(*player, Camera()));
        std::this_thread::sleep_for(round * round * 5us);
        m_holder.StopTakeStream(*player);
        EXPECT_EQ(player->Seen().back(), "stopped");
    }
}

TEST_F(LiveStream, AStreamLeftDuringItsConnectGoesOnceTheConnectHasEnded)
{
    m_sdk->DelayConnects(1h);
    ASSERT_TRUE(m_holder.StartTakeStream(m_player, Camera()));
    ASSERT_TRUE(WaitUntil([&] { return m_sdk->PendingConnects() == 1; }));
    m_holder.StopTakeStream(m_player);
    EXPECT_TRUE(CRealStreamMgr::Instance().KeepsAny());

    m_sdk->DelayConnects(0ms);
    EXPECT_TRUE(WaitUntil([&] { return !CRealStreamMgr::Instance().KeepsAny() && m_sdk->OpenSessions() == 0; }));
    EXPECT_EQ(m_player.Seen(), Events{"stopped"});
}

TEST_F(LiveStream, ALateObserverGetsTheSavedHeadAndOnlyTheLastToLeaveEndsTheStream)
{
    CRealStream stream(Camera());
    CRecorder late;
    ASSERT_TRUE(stream.StartTakeStream(m_player));
    ASSERT_TRUE(m_player.WaitFor("started") && m_player.WaitFor("data"));
    ASSERT_TRUE(stream.StartTakeStream(late));
    stream.StopTakeStream(m_player);
    EXPECT_TRUE(late.WaitFor("data"));
    stream.StopTakeStream(late);

    EXPECT_EQ(m_player.Count("stopped"), 0);
    EXPECT_EQ(late.Seen(), (Events{"head", "data", "stopped"}));
}

TEST(SilenceWatch, ReportsOnlyTheFirstSilence)
{
    std::atomic<int> reports = 0;
    CSilenceWatch watch;
    watch.Start(10ms, [&] { ++reports; });
    ASSERT_TRUE(WaitUntil([&] { return reports > 0; }));

    watch.NoteBlock();
    watch.Start(10ms, [&] { ++reports; });
    EXPECT_TRUE(HoldsFor([&] { return reports == 1; }));
}

} // namespace
} // namespace Test
