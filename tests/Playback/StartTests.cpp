// Starts and stops of recordings, and that no frame is lost on the way.

#include "Playback/PlaybackTest.h"
#include "Support/FileSizeLimit.h"

#include <future>

namespace Test
{
namespace
{

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const Origin kHttp{QV_MODE_HTTP};

/// Larger than the pool's ring. ThreadSanitizer takes minutes over so many bytes, and gets as many slots instead.
#ifdef __SANITIZE_THREAD__
const ClipRecipe kLargeClip = kClipOfManyGops;
#else
const ClipRecipe kLargeClip{.gop = 10, .frames = 500, .paddedFrameSize = 460'000};
#endif

/// Larger than the decoder's buffer.
const ClipRecipe kHeavyClip{.frames = 200, .paddedFrameSize = 5000};

using EverySource = testing::TestWithParam<Origin>;
INSTANTIATE_TEST_SUITE_P(, EverySource,
                         testing::Values(Origin{QV_MODE_DEVICE, Codec::H264, 2}, Origin{QV_MODE_HTTP, Codec::H265, 2},
                                         Origin{QV_MODE_DEVICE_URL}),
                         NameOf);

TEST_P(EverySource, PlaysEveryFrameFromTheBeginTimeAndTellsEachEndOnce)
{
    CPlayback playback(GetParam(), {.gop = 40, .sound = Sound::Aac});
    playback.Start(playback.Request(1, 4));
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_STARTED), 1U);
    EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_FINISHED), 1U);
    EXPECT_EQ(playback.PlayOut(), Numbers(25, 99));

    EXPECT_EQ(QV_StopPlayBack(playback.Handle()), QV_OK);
    EXPECT_EQ(QV_StopPlayBack(playback.Handle()), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_STOPPED), 1U);
    EXPECT_EQ(playback.player.Statuses(QV_STATUS_STREAM_STOP_FAILED).at(0).errorCode, QV_ERR_NOT_PLAYING);
    EXPECT_TRUE(WaitUntil([&] { return playback.host.Device()->OpenSessions() == 0; }));
}

void PlayLargeRecording(QVStreamMode mode, int ruleSet, std::chrono::milliseconds standstill)
{
    CPlayback playback({mode}, kLargeClip, {{"IsOpenStreamControl", ruleSet}});
    playback.Start();
    ASSERT_EQ(QV_Pause(playback.Handle(), 1), QV_OK);
    playback.WaitUntilHeld();
    EXPECT_TRUE(HoldsFor([&] { return playback.player.Count(QV_STATUS_STREAM_FINISHED) == 0; }, standstill));
    EXPECT_THAT(FilesIn(TempFolder()), Not(testing::Contains(HasSubstr("PBTemp"))));
    ASSERT_EQ(QV_Pause(playback.Handle(), 0), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(0, playback.LastFrame()));
}

TEST_P(EverySource, PlaysARecordingLargerThanTheRingByTheFullRules)
{
    constexpr auto kPastTheLowSpeedLimit = 6s;
    PlayLargeRecording(GetParam().mode, 0, GetParam().mode == QV_MODE_HTTP ? kPastTheLowSpeedLimit : 0s);
}

TEST_P(EverySource, PlaysARecordingLargerThanTheRingByTheShortRules)
{
    PlayLargeRecording(GetParam().mode, 2, 0s);
}

TEST_P(EverySource, PlaysAndPausesWithoutThePool)
{
    for (const bool switchedOff : {true, false})
    {
        CPlayback playback({GetParam().mode}, kHeavyClip, {{"IsOpenStreamControl", switchedOff ? -1 : 0}});
        const QVBackStreamParam request = playback.Request();
        const CScopedVariable ringFolder("TMPDIR", switchedOff ? TempFolder() : "/proc/nowhere");
        playback.Start(request);
        ASSERT_EQ(QV_Pause(playback.Handle(), 1), QV_OK);
        playback.WaitUntilHeld();
        EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_FINISHED), 0U);
        ASSERT_EQ(QV_Pause(playback.Handle(), 0), QV_OK);
        EXPECT_EQ(playback.PlayOut(), Numbers(0, playback.LastFrame()));
    }
}

// The ring takes its room at the start, and a ring that cannot have it is none. One that fails later hands the source
// over to the decoder once it has sent what it holds.
TEST(Start, PlaysEveryFrameWhereTheRingsFolderCannotHoldIt)
{
    constexpr rlim_t kFullDisk = 16 * 1024;
    constexpr size_t kBlocksBeforeTheDiskIsFull = 40;
    for (const bool fullFromTheStart : {true, false})
    {
        SCOPED_TRACE(fullFromTheStart ? "full from the start" : "full after the first pictures");
        CPlayback playback({}, kHeavyClip);
        std::optional<CFileSizeLimit> fullDisk;
        if (fullFromTheStart)
        {
            fullDisk.emplace(kFullDisk);
        }
        else
        {
            playback.host.Device()->FallSilent(kBlocksBeforeTheDiskIsFull);
        }
        playback.Start();
        fullDisk.emplace(kFullDisk);
        playback.host.Device()->EndSilence();
        EXPECT_EQ(playback.PlayOut(), Numbers(0, playback.LastFrame()));
    }
}

TEST_P(EverySource, HandsAStreamOverUndecodedAndTellsItsEndAfterAPlayback)
{
    CPlayback playback(GetParam());
    CPlayer player(playback.host, QV_PLAY_BACK);
    const QVBackStreamParam earlier = playback.Request();
    ASSERT_EQ(StartRecording(player, earlier), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    ASSERT_EQ(QV_StopPlayBack(player.Handle()), QV_OK);
    player.Forget();

    QVStreamParam request{.eStreamMode = earlier.eStreamMode,
                          .pUrl = earlier.pUrl,
                          .iUrlLen = earlier.iUrlLen,
                          .stBeginTime = TimeRecord(0),
                          .stEndTime = TimeRecord(4),
                          .LoginID = earlier.LoginID,
                          .noChannel = earlier.noChannel};
    ASSERT_EQ(QV_StartStream(player.Handle(), &request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_FINISHED));
    EXPECT_EQ(Seek(player, 1), QV_ERR_UNSUPPORTED);
    EXPECT_EQ(QV_StopStream(player.Handle()), QV_OK);

    const DecodedVideo video = DecodeBytes(player.Stream());
    EXPECT_EQ(video.numbers, Numbers(0, 99));
    EXPECT_EQ(video.complaints, "");
    EXPECT_THAT(player.Decoded(), IsEmpty());
}

TEST(Start, HandsALiveStreamOverUndecoded)
{
    CPlayback playback;
    CPlayer player(playback.host, QV_PLAY_LIVE);
    QVStreamParam request{.eStreamMode = QV_MODE_ZERO_CHANNEL, .LoginID = playback.host.LoginId(), .noChannel = 1};
    EXPECT_EQ(QV_StartStream(player.Handle(), &request), QV_ERR_UNSUPPORTED);
    request.eStreamMode = QV_MODE_KLS;
    EXPECT_EQ(QV_StartStream(player.Handle(), &request), QV_ERR_PARAMS);
    request.eStreamMode = QV_MODE_DEVICE;
    ASSERT_EQ(QV_StartStream(player.Handle(), &request), QV_OK);
    ASSERT_TRUE(player.WaitForBlocks(12));
    EXPECT_EQ(QV_StopStream(player.Handle()), QV_OK);

    const std::vector<int> numbers = DecodeBytes(player.Stream()).numbers;
    EXPECT_EQ(numbers, Numbers(0, std::max<int>(numbers.size() - 1, 10)));
    EXPECT_THAT(player.Decoded(), IsEmpty());
}

TEST(Start, TakesTextsInAnyZoneAndRecordsAlone)
{
    CPlayback playback({}, {.gop = 40});
    for (const TimeStyle style : {TimeStyle{480}, TimeStyle{-330}, TimeStyle{.basic = true}})
    {
        playback.Start(playback.Request(2, 4, style));
        EXPECT_EQ(playback.PlayOut(), Numbers(50, 99));
    }
    QVBackStreamParam request = playback.Request();
    SetText(request.pBeginTime, "");
    SetText(request.pEndTime, "");
    request.stBeginTime = TimeRecord(2);
    request.stEndTime = TimeRecord(4);
    playback.Start(request);
    EXPECT_EQ(playback.PlayOut(), Numbers(40, 99));
}

TEST(Start, PlaysAnOrdinaryContainerOverHttp)
{
    CPlayback playback(kHttp);
    QVBackStreamParam request = playback.Request();
    const std::string url = playback.server.Serve("recording.ts", {.file = ClipPath({.container = "ts"})});
    SetUrl(request, url.c_str());
    playback.Start(request);
    EXPECT_EQ(playback.PlayOut(), Numbers(0, 99));
}

TEST(Start, PlaysBackwardFromTheDevice)
{
    for (const auto& [gop, bFrames, clear] : {std::tuple(25, 2, 1), std::tuple(1, 0, 1), std::tuple(25, 0, 0)})
    {
        CPlayback playback({.bFrames = bFrames}, {.gop = gop});
        QVBackStreamParam request = playback.Request();
        request.bReverse = 1;
        request.IsClearDecoderBuffer = clear;
        playback.Start(request);
        EXPECT_EQ(QV_IsReversePlay(playback.Handle()), 1);
        EXPECT_EQ(playback.PlayOut(), Numbers(99, 0));
    }
}

TEST(Start, ARefusalLeavesThePlaybackAlone)
{
    CPlayback playback(kHttp);
    playback.Start();
    ASSERT_EQ(QV_Pause(playback.Handle(), 1), QV_OK);

    using Request = QVBackStreamParam;
    const std::pair<std::function<void(Request&)>, int> cases[] = {
        {[](Request& request) { request.bReverse = 1; }, QV_ERR_UNSUPPORTED},
        {[](Request& request) { request.bReverse = 1, request.eStreamMode = QV_MODE_DEVICE_URL; }, QV_ERR_UNSUPPORTED},
        {[](Request& request) { request.eMethod = 1; }, QV_ERR_PARAMS},
        {[](Request& request) { --request.iUrlLen; }, QV_ERR_PARAMS},
        {[](Request& request) { request.pUrl = nullptr; }, QV_ERR_PARAMS},
        {[](Request& request) { request.pUrl = nullptr, request.eStreamMode = QV_MODE_DEVICE_URL; }, QV_ERR_PARAMS},
        {[](Request& request) { request.eStreamMode = 17; }, QV_ERR_PARAMS},
        {[](Request& request) { request.eStreamMode = QV_MODE_KWOMO; }, QV_ERR_UNSUPPORTED},
        {[](Request& request) { SetText(request.pBeginTime, "2024-01-01 00:00:00"); }, QV_ERR_PARAMS},
        {[](Request& request) { SetText(request.pBeginTime, "2024-13-45T25:61:61.000+00:00"); }, QV_ERR_PARAMS},
        {[](Request& request) { SetText(request.pBeginTime, "0000-01-01T00:00:00.000+00:00"); }, QV_ERR_PARAMS},
        {[](Request& request) { SetText(request.pBeginTime, "2024-01-01T00:00:00.000+99:99"); }, QV_ERR_PARAMS},
        {[](Request& request) { SetText(request.pBeginTime, "20240230T000000Z"); }, QV_ERR_PARAMS},
        {[](Request& request) {
             SetText(request.pBeginTime, ""), request.stBeginTime = {2024, 2, 30};
         },
         QV_ERR_PARAMS},
        {[](Request& request) {
             SetText(request.pBeginTime, ""), request.stBeginTime = {2024, 1, 1, 24};
         },
         QV_ERR_PARAMS},
    };
    for (const auto& [spoil, code] : cases)
    {
        Request request = playback.Request();
        spoil(request);
        EXPECT_EQ(StartRecording(playback.player, request), code) << &code - &cases[0].second;
    }
    EXPECT_EQ(QV_StartPlayBackEx(playback.Handle(), nullptr), QV_ERR_PARAMS);

    CPlayer live(playback.host, QV_PLAY_LIVE);
    EXPECT_EQ(StartRecording(live, playback.Request()), QV_ERR_PARAMS);
    EXPECT_EQ(QV_StopPlayBack(live.Handle()), QV_ERR_UNSUPPORTED);

    ASSERT_EQ(QV_Pause(playback.Handle(), 0), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(0, 99));
}

TEST(Start, ReadsAUrlInReadOnlyMemoryToItsTerminator)
{
    CPlayback playback({QV_MODE_DEVICE_URL});
    for (const int length : {-1, 100'000})
    {
        QVBackStreamParam request = playback.Request(3, 4);
        request.pUrl = "rtsp://local/1";
        request.iUrlLen = length;
        playback.Start(request);
        EXPECT_EQ(playback.PlayOut(), Numbers(75, 99));
    }
}

TEST(Start, PlaysWhatAwkwardServersSendAndLogsNoPassword)
{
    CPlayback playback(kHttp);
    const HttpResource resources[] = {
        {.dribbledBytes = 60},
        {.withLength = false},
        {.login = HttpLogin::Basic, .user = "operator", .password = "s3cret"},
        {.login = HttpLogin::Digest, .user = "operator", .password = "s3cret"},
    };
    for (const HttpResource& resource : resources)
    {
        playback.Serve(resource);
        QVBackStreamParam request = playback.Request();
        const std::string url = playback.server.Serve("moved", {.redirectTo = request.pUrl});
        SetUrl(request, url.c_str());
        SetText(request.szDeviceUserName, "operator");
        SetText(request.szExtraText, "s3cret");
        playback.Start(request);
        EXPECT_EQ(playback.PlayOut(), Numbers(0, 99));
    }
    EXPECT_THAT(playback.host.Log(), Not(HasSubstr("s3cret")));
}

TEST(Start, TellsWhyAStreamFailed)
{
    CPlayback playback(kHttp);
    playback.Serve({.cutAfter = QV_STREAM_HEAD_SIZE - 1});
    const auto failureOf = [&](const QVBackStreamParam& request) {
        playback.player.Forget();
        EXPECT_EQ(StartRecording(playback.player, request), QV_OK);
        return playback.player.WaitFor(QV_STATUS_STREAM_FAILED).value_or(Status{}).errorCode;
    };
    const auto failureAt = [&](const std::string& url) {
        QVBackStreamParam request = playback.Request();
        SetUrl(request, url.c_str());
        return failureOf(request);
    };
    EXPECT_EQ(failureOf(playback.Request()), 0x0E4B0012);
    EXPECT_EQ(failureAt(playback.server.Url("missing")), 0x0E4B0016);
    EXPECT_EQ(failureAt("http://user:s3cret@127.0.0.1:" + std::to_string(FreePort()) + "/"), 0x0E4B0007);

    QVBackStreamParam request = RecordingRequest(playback.host, 9, 0, 4);
    EXPECT_NE(failureOf(request), QV_OK);
    request.noChannel = 1;
    request.LoginID += 1;
    EXPECT_NE(failureOf(request), QV_OK);
    EXPECT_THAT(playback.host.Log(), Not(HasSubstr("s3cret")));
}

TEST(Start, WhatWasBufferedPlaysOutWhenTheStreamBreaks)
{
    for (const QVStreamMode mode : {QV_MODE_DEVICE, QV_MODE_DEVICE_URL})
    {
        CPlayback playback({mode});
        playback.host.Device()->FallSilent(60);
        playback.Start();
        playback.WaitUntilSilent(60);
        const int frames = static_cast<int>(playback.player.BlockCount()) - 1;
        playback.host.Device()->BreakStreams();
        ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED));
        EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_ABNORMAL), 1U);
        EXPECT_EQ(playback.PlayOut(), Numbers(0, frames - 1));
    }
}

TEST(Start, WhatCameOverHttpPlaysOutWhenTheServerBreaksOff)
{
    for (const HttpResource& resource : {HttpResource{.cutAfter = 20'000}, HttpResource{.stallAfter = 20'000}})
    {
        SCOPED_TRACE(resource.cutAfter ? "cut" : "stalled");
        CPlayback playback(kHttp, {.frames = 400});
        playback.Serve(resource);
        playback.Start();
        ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_STREAM_ABNORMAL));
        EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_FAILED), 0U);
        const std::vector<int> frames = playback.PlayOut();
        ASSERT_FALSE(frames.empty());
        EXPECT_LT(frames.back(), playback.LastFrame());
        EXPECT_EQ(frames, Numbers(0, frames.back()));
    }
}

TEST(Start, WithoutAClearGoesOnFromWhatIsBuffered)
{
    CPlayback playback({}, {.frames = 200});
    playback.host.Device()->FallSilent(60);
    playback.Start(playback.Request(0, 6));
    ASSERT_EQ(QV_Pause(playback.Handle(), 1), QV_OK);
    ASSERT_TRUE(playback.player.WaitForBlocks(61));
    playback.host.Device()->FallSilent(0);

    QVBackStreamParam request = playback.Request();
    request.IsClearDecoderBuffer = 0;
    ASSERT_EQ(StartRecording(playback.player, request), QV_OK);
    playback.host.Device()->EndSilence();
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_STREAM_FINISHED));

    SetText(request.pEndTime, TimeText(5));
    ASSERT_EQ(StartRecording(playback.player, request), QV_OK);
    EXPECT_EQ(playback.StreamsOpened(), 2U) << "the pool holds all of that range";
    ASSERT_EQ(QV_Pause(playback.Handle(), 0), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(0, 199));
}

TEST(Start, WithAClearMovesToAnotherWindowAndDirection)
{
    CPlayback playback;
    playback.Start();
    playback.HoldAt(2);
    EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_BACKWARD), Numbers(49, 0));
    playback.Start(playback.Request(3, 4));
    EXPECT_EQ(playback.PlayOut(), Numbers(75, 99));

    const CWindow other;
    QVBackStreamParam request = playback.Request(0, 1);
    request.hHandle = other.Id();
    ASSERT_EQ(QV_StartPlayBackEx(playback.Handle(), &request), QV_OK);
    EXPECT_TRUE(other.WaitForAtLeast(24));
}

enum class Ending
{
    Stop,
    Start,
    StartWithoutClear,
    Destroy
};

void End(CPlayback& playback, Ending ending)
{
    QVBackStreamParam request = RecordingRequest(playback.host, 2, 0, 4);
    request.IsClearDecoderBuffer = ending == Ending::Start;
    switch (ending)
    {
    case Ending::StartWithoutClear:
        SetText(request.pEndTime, TimeText(60));
        ASSERT_EQ(StartRecording(playback.player, request), QV_OK);
        ASSERT_EQ(StartRecording(playback.player, request), QV_OK);
        [[fallthrough]];
    case Ending::Stop:
        ASSERT_EQ(QV_StopPlayBack(playback.Handle()), QV_OK);
        break;
    case Ending::Start:
        playback.player.Forget();
        ASSERT_EQ(StartRecording(playback.player, request), QV_OK);
        playback.host.Device()->DelayConnects(0ms);
        QV_Pause(playback.Handle(), 0);
        ASSERT_TRUE(playback.player.Window().WaitForMark(2));
        ASSERT_EQ(QV_StopPlayBack(playback.Handle()), QV_OK);
        EXPECT_TRUE(std::ranges::is_sorted(playback.player.DecodedFrames(), {}, &SeenFrame::mark))
            << "an old frame came late";
        break;
    case Ending::Destroy:
        ASSERT_EQ(playback.player.Destroy(), QV_OK);
        break;
    }
    playback.host.Device()->DelayConnects(0ms);
    EXPECT_TRUE(WaitUntil([&] { return playback.host.Device()->OpenSessions() == 0; }));
}

using AnyEnding = testing::TestWithParam<Ending>;
INSTANTIATE_TEST_SUITE_P(, AnyEnding,
                         testing::Values(Ending::Stop, Ending::Start, Ending::StartWithoutClear, Ending::Destroy));

TEST_P(AnyEnding, ReturnsDuringASlowConnect)
{
    CPlayback playback;
    playback.host.AddCamera(2, {.mark = 2});
    playback.host.Device()->DelayConnects(10min);
    ASSERT_EQ(StartRecording(playback.player, playback.Request()), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return playback.host.Device()->PendingConnects() == 1; }));
    End(playback, GetParam());
}

TEST_P(AnyEnding, ReturnsInAPauseWithAFullPoolOrNone)
{
    for (const int ruleSet : {0, -1})
    {
        CPlayback playback({}, kClipOfManyGops, {{"IsOpenStreamControl", ruleSet}});
        playback.host.AddCamera(2, {.mark = 2});
        playback.Start();
        playback.HoldAt(1);
        // With the pool its flow control pauses the source. Without it, after a seek, only the decoder holds it.
        if (ruleSet == 0)
        {
            playback.WaitUntilHeld();
        }
        else
        {
            playback.WaitUntilDecoderHolds();
        }
        End(playback, GetParam());
    }
}

TEST(Stop, IsRefusedFromTheSourcesCallbacksAndWorksFromTheDecoders)
{
    CPlayback playback;
    const QVBackStreamParam request = playback.Request(3, 4);
    std::atomic<int> refusals = 0;
    const auto tryAll = [&] {
        const int handle = playback.Handle();
        for (const int result : {QV_StopPlayBack(handle), StartRecording(playback.player, request),
                                 Seek(playback.player, 3), Turn(playback.player, QV_PLAY_MODE_BACKWARD)})
        {
            refusals += result == QV_ERR_UNSUPPORTED;
        }
    };
    std::atomic<int> stepped = -1;
    std::atomic<int> stopped = -1;
    playback.player.OnBlock([&](const Block& block) { block.type == QV_STREAM_HEAD ? tryAll() : void(); });
    playback.player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_STREAM_STARTED || status.status == QV_STATUS_STREAM_FINISHED)
        {
            tryAll();
        }
        if (status.status == QV_STATUS_STREAM_FINISHED)
        {
            stepped = QV_Frame(playback.Handle(), 0);
        }
        else if (status.status == QV_STATUS_DECODE_FINISHED)
        {
            stopped = QV_StopPlayBack(playback.Handle());
        }
    });
    // The end waits until the decoder plays, so that a step has no other reason to be refused.
    playback.host.Device()->FallSilent(1);
    ASSERT_EQ(StartRecording(playback.player, request), QV_OK);
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_STARTED));
    playback.host.Device()->EndSilence();
    ASSERT_TRUE(WaitUntil([&] { return stopped != -1; }));
    EXPECT_EQ(stopped, QV_OK);
    EXPECT_EQ(refusals, 12);
    EXPECT_EQ(stepped, QV_ERR_UNSUPPORTED);
    EXPECT_EQ(playback.player.Decoded(), Numbers(75, 99));
}

// An end that is on its way up when the host stops is told before the stop returns, so that nothing of the stopped
// stream reaches a host that starts anew. Its callback, which stops as well meanwhile, is answered, not hung.
TEST(Stop, ReturnsOnceTheEndOnItsWayUpHasBeenTold)
{
    CPlayback playback;
    std::atomic<bool> inEnd = false;
    std::atomic<bool> released = false;
    playback.player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_DECODE_FINISHED && !inEnd.exchange(true))
        {
            EXPECT_TRUE(WaitUntil([&] { return released.load(); }));
            QV_StopPlayBack(playback.Handle());
        }
    });
    playback.Start(playback.Request(3, 4));
    ASSERT_TRUE(WaitUntil([&] { return inEnd.load(); }));

    auto stop = std::async(std::launch::async, [&] { return QV_StopPlayBack(playback.Handle()); });
    const auto hasReturned = [&] { return stop.wait_for(0s) == std::future_status::ready; };
    EXPECT_TRUE(HoldsFor([&] { return !hasReturned(); }));
    released = true;
    ASSERT_TRUE(WaitUntil(hasReturned));
    EXPECT_EQ(stop.get(), QV_OK);

    playback.player.Forget();
    playback.Start(playback.Request(3, 4));
    EXPECT_EQ(playback.PlayOut(), Numbers(75, 99));
}

} // namespace
} // namespace Test
