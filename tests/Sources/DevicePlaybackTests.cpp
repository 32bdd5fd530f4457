#include "Sources/DeviceTest.h"
#include "StreamPlayback/TakeStream.h"
#include "Support/ThisProcess.h"

#include <thread>

namespace Test
{
namespace
{

using namespace std::chrono_literals;
using PlaybackLogical::CTakeStream;
using Starter = bool (CTakeStream::*)(const DeviceTakeStreamParam&);

constexpr Starter kByTime = &CTakeStream::TakeStreamFromNetSDKByTime;
constexpr Starter kByUrl = &CTakeStream::TakeStreamFromNetSDKUrl;
constexpr int kStreamId = 7;
const Events kWholeStream{"started", "head", "data", "end"};

class DevicePlayback : public CDeviceTest
{
protected:
    /// The whole of camera 1, for either source.
    DeviceTakeStreamParam Request(CRecorder& player) const
    {
        DeviceTakeStreamParam param;
        param.pFuncCallBack = &player;
        param.iStreamID = kStreamId;
        param.userID = m_iLogin;
        param.noChannel = kCamera;
        param.strBeginTime = "2024-01-01T08:00:00.000+08:00";
        param.strEndTime = "20240101T000004";
        param.strURL = "rtsp://local/1";
        return param;
    }

    void ExpectFailure(Starter starter, DeviceTakeStreamParam param, const std::string& failure)
    {
        CRecorder player;
        param.pFuncCallBack = &player;
        (m_facade.*starter)(param);
        EXPECT_TRUE(player.WaitFor(failure)) << testing::PrintToString(player.Seen());
        EXPECT_TRUE(WaitUntil([&] { return m_sdk->OpenSessions() == 0; }));
        m_facade.StopTakeStream();
        EXPECT_EQ(player.Seen(), Events{failure});
    }

    CTakeStream m_facade;
};

class EitherDeviceSource : public DevicePlayback, public testing::WithParamInterface<Starter>
{
protected:
    void Start(CRecorder& player) { EXPECT_TRUE((m_facade.*GetParam())(Request(player))); }
};

INSTANTIATE_TEST_SUITE_P(, EitherDeviceSource, testing::Values(kByTime, kByUrl),
                         [](const auto& instance) { return instance.param == kByTime ? "ByTime" : "ByUrl"; });

TEST_P(EitherDeviceSource, DeliversEveryFrameButNoneBeforeItsStartOrDuringAPause)
{
    m_sdk->CutBlocks(GetParam() == kByUrl ? 25 : 0);
    m_player.onEvent = [&](const std::string& event) {
        if (event == "started")
        {
            EXPECT_TRUE(HoldsFor([&] { return m_player.Seen().size() == 1; }));
        }
        else if (event == "head")
        {
            EXPECT_TRUE(m_facade.PauseTakeStream(true, true));
        }
    };
    Start(m_player);
    ASSERT_TRUE(m_player.WaitFor("head"));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Blocks() == 0; }));

    EXPECT_TRUE(m_facade.PauseTakeStream(false, true));
    EXPECT_TRUE(m_player.WaitFor("end"));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Seen() == kWholeStream; }, 1200ms));
    EXPECT_EQ(DecodeBytes(m_player.Stream()).numbers, Numbers(0, 99));
    EXPECT_EQ(m_player.StreamIds(), std::set{kStreamId});

    int position = 0;
    EXPECT_TRUE(m_facade.GetTakeStreamPos(position));
    EXPECT_EQ(position, 100);
}

TEST_P(EitherDeviceSource, ReportsABrokenStreamOnce)
{
    m_sdk->FallSilent(3);
    Start(m_player);
    ASSERT_TRUE(m_player.WaitFor("data"));
    m_sdk->BreakStreams();

    const std::string broken = Message(ConvertVantorError(LNK_DEV_ERR_STREAM_BROKEN));
    EXPECT_TRUE(m_player.WaitFor(broken));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Seen() == Events{"started", "head", "data", broken}; }, 1200ms));
}

TEST_P(EitherDeviceSource, ASlowConnectHoldsUpNeitherItsStopNorTheNextStart)
{
    CRecorder replaced;
    m_sdk->DelayConnects(1h);
    Start(replaced);
    EXPECT_TRUE(WaitUntil([&] { return m_sdk->PendingConnects() == 1; }));
    Start(m_player);
    EXPECT_TRUE(WaitUntil([&] { return m_sdk->PendingConnects() == 2; }));

    m_sdk->DelayConnects(0ms);
    EXPECT_TRUE(m_player.WaitFor("end"));
    EXPECT_TRUE(WaitUntil([&] { return m_sdk->OpenSessions() == 1; }));
    EXPECT_EQ(replaced.Seen(), Events{});
}

TEST_P(EitherDeviceSource, AnUpCallMayUseTheFacadeWhileAStopWaitsForIt)
{
    std::atomic<bool> returned = false;
    m_player.onEvent = [&](const std::string& event) {
        if (event == "data")
        {
            double lossRate = 0;
            EXPECT_TRUE(WaitUntil([&] { return m_facade.GetLossRate(1, &lossRate) == QV_ERR_NO_SOURCE; }));
            EXPECT_FALSE(m_facade.PauseTakeStream(true, true));
            EXPECT_EQ(CTakeStream::GetLastErrorCode(), QV_ERR_NO_SOURCE);
            returned = true;
        }
    };
    Start(m_player);
    EXPECT_TRUE(m_player.WaitFor("data"));
    m_facade.StopTakeStream();
    EXPECT_TRUE(returned);
    EXPECT_EQ(m_player.Blocks(), 1);
}

TEST_P(EitherDeviceSource, CanBeStoppedFromEachOfItsUpCalls)
{
    for (auto last = kWholeStream.begin(); last != kWholeStream.end(); ++last)
    {
        CRecorder player;
        {
            CTakeStream facade;
            player.onEvent = [&](const std::string& event) { event == *last ? facade.StopTakeStream() : void(); };
            (facade.*GetParam())(Request(player));
            EXPECT_TRUE(player.WaitFor(*last));
            EXPECT_TRUE(WaitUntil([&] { return m_sdk->OpenSessions() == 0; }));
        }
        EXPECT_EQ(player.Seen(), Events(kWholeStream.begin(), last + 1));
    }
}

TEST_P(EitherDeviceSource, AStopAtAnyMomentOfTheStartLeavesNothingBehind)
{
    const std::jthread controller([&](const std::stop_token& stop) {
        for (bool pause = true; !stop.stop_requested(); pause = !pause)
        {
            // Pauses may be refused while the stream starts and stops; what the stops leave is judged.
            static_cast<void>(m_facade.PauseTakeStream(pause, true));
            std::this_thread::sleep_for(200us);
        }
    });
    const int threads = CountThreads();
    for (int round = 0; round < 40; ++round)
    {
        // On the heap, so that a call after the stop is a use after free.
        const auto player = std::make_unique<CRecorder>();
        Start(*player);
        std::this_thread::sleep_for(round * round * 5us);
        m_facade.StopTakeStream();
    }
    EXPECT_TRUE(WaitUntil([&] { return m_sdk->OpenSessions() == 0 && CountThreads() <= threads; }));
}

TEST_F(DevicePlayback, PlaysBackwardByItsIdAndTimeValues)
{
    DeviceTakeStreamParam param = Request(m_player);
    param.noChannel = kUnknownCamera;
    param.byID = {'1'};
    param.strEndTime.clear();
    param.tBeginTime = kRecordingBeginMs / 1000 + 1;
    param.tEndTime = kRecordingBeginMs / 1000 + 2;
    param.bReverseStream = true;
    // The events judge the start.
    static_cast<void>(m_facade.TakeStreamFromNetSDKByTime(param));

    ASSERT_TRUE(m_player.WaitFor("end"));
    std::vector<int> newestGopFirst = Numbers(25, 74);
    std::ranges::rotate(newestGopFirst, newestGopFirst.begin() + 25);
    EXPECT_EQ(DecodeBytes(m_player.Stream()).numbers, newestGopFirst);
}

TEST_F(DevicePlayback, ExtractionAfterTheEndBringsKeyFramesAndAnotherEnd)
{
    // The events judge the start.
    static_cast<void>(m_facade.TakeStreamFromNetSDKByTime(Request(m_player)));
    ASSERT_TRUE(m_player.WaitFor("end"));
    EXPECT_EQ(m_facade.SetExtractFrame(1, "2024-01-01T08:00:01", 0), QV_ERR_PARAMS);
    EXPECT_EQ(m_facade.SetExtractFrame(1, "2024-01-01T08:00:01.000+08:00", 0), QV_OK);

    ASSERT_TRUE(m_player.WaitFor("end", 2));
    EXPECT_EQ(m_player.Seen(), (Events{"started", "head", "data", "end", "head", "data", "end"}));
    EXPECT_EQ(DecodeBytes(m_player.Stream()).numbers, (std::vector{25, 50, 75}));
}

TEST_F(DevicePlayback, ReportsWhyAStartFailedAndClosesWhatItOpened)
{
    const DeviceTakeStreamParam good = Request(m_player);
    DeviceTakeStreamParam bad = good;
    bad.userID = -1;
    ExpectFailure(kByTime, bad, Failed(ConvertVantorError(LNK_DEV_ERR_LOGIN)));
    ExpectFailure(kByUrl, bad, Failed(ConvertVantorError(LNK_DEV_ERR_LOGIN)));
    bad.bEnablePlayConvert = true;
    ExpectFailure(kByTime, bad, "conversion " + Failed(ConvertVantorError(LNK_DEV_ERR_LOGIN)));
    bad.strURL.resize(240, '1');
    ExpectFailure(kByUrl, bad, Failed(QV_ERR_PARAMS));

    m_sdk->FailCall({.name = "LNK_DEV_PlayBackControl_V40", .code = LNK_DEV_ERR_ORDER});
    ExpectFailure(kByTime, good, Failed(ConvertVantorError(LNK_DEV_ERR_ORDER)));

    m_sdk.LeaveOut("LNK_DEV_GetLastError");
    LoadEntryPoints();
    ExpectFailure(kByTime, good, Failed(QV_ERR_SDK_ENTRY_MISSING));
    ExpectFailure(kByUrl, good, Failed(QV_ERR_SDK_ENTRY_MISSING));
}

} // namespace
} // namespace Test
