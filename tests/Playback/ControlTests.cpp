// Seeks, steps, turns and speeds, judged by the numbers of the frames.

#include "HostSupport/Seed.h"
#include "HostSupport/Watchdog.h"
#include "Playback/PlaybackTest.h"

#include <algorithm>
#include <future>
#include <random>
#include <thread>

namespace Test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

const Origin kHttp{QV_MODE_HTTP};

/// The last second before 1970: a day that exists.
constexpr QVTime kBefore1970{1969, 12, 31, 23, 59, 59};

/// The decoder's answer to a call that needs a started stream.
constexpr int kNotStarted = 0x0E480002;

std::string SwitchMode(int value)
{
    return R"({"generalconfig": {"SmoothSwithchMode": )" + std::to_string(value) + "}}";
}

int SpeedOf(const CPlayback& playback)
{
    int speed = -100;
    EXPECT_EQ(QV_GetPlaySpeed(playback.Handle(), &speed), QV_OK);
    return speed;
}

/// Whether the window keeps showing that frame, and no other is played.
bool StaysOn(CPlayback& playback, int frame)
{
    return HoldsFor(
        [&] { return playback.player.Decoded().empty() && playback.player.Window().ShownNumber() == frame; });
}

using EveryOrigin = testing::TestWithParam<Origin>;
INSTANTIATE_TEST_SUITE_P(, EveryOrigin,
                         testing::Values(Origin{QV_MODE_DEVICE}, Origin{QV_MODE_DEVICE, Codec::H264, 2},
                                         Origin{QV_MODE_DEVICE, Codec::H265, 2}, Origin{QV_MODE_HTTP, Codec::H265},
                                         Origin{QV_MODE_HTTP, Codec::H264, 2}),
                         NameOf);

TEST_P(EveryOrigin, SeeksLandOnTheSecondsFirstFrameAlsoInLongGops)
{
    CPlayback playback(GetParam(), {.gop = 250, .frames = 750});
    playback.Start();
    playback.HoldAt(18);
    for (const int second : {7, 29, 0, 20, 9})
    {
        EXPECT_THAT(playback.SeekHeld(second), ElementsAre(second * kRate));
        EXPECT_TRUE(StaysOn(playback, second * kRate)) << second;
        EXPECT_EQ(QV_IsPause(playback.Handle()), 1);
    }

    EXPECT_EQ(playback.Step(kForward), 9 * kRate + 1);
    EXPECT_THAT(playback.SeekHeld(16), ElementsAre(16 * kRate));
    EXPECT_TRUE(StaysOn(playback, 16 * kRate));
    EXPECT_EQ(QV_IsFrame(playback.Handle()), 1);
    EXPECT_EQ(playback.Step(kBackward), 16 * kRate - 1);

    // In play, and then from the end's own callback.
    ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_FORWARD), QV_OK);
    std::atomic<bool> again = true;
    playback.player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_DECODE_FINISHED && again.exchange(false))
        {
            playback.player.Forget();
            EXPECT_EQ(Seek(playback.player, 27), QV_OK);
        }
    });
    ASSERT_EQ(Seek(playback.player, 28), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return !again && playback.player.Count(QV_STATUS_SEEK_RENDERED) > 0; }));
    EXPECT_EQ(playback.PlayOut(), Numbers(27 * kRate, playback.LastFrame()));
    EXPECT_EQ(SpeedOf(playback), kFast);
}

TEST_P(EveryOrigin, EachStepMovesOneFrame)
{
    CPlayback playback(GetParam(), {.gop = 5});
    playback.Start();
    playback.HoldAt(2);
    int frame = 2 * kRate;
    for (const int steps : {7, -1, 1, -19, 2, -1, 6})
    {
        for (int step = 0; step < std::abs(steps); ++step)
        {
            frame += steps < 0 ? -1 : 1;
            ASSERT_EQ(playback.Step(steps < 0), frame);
        }
    }
    EXPECT_EQ(QV_IsFrame(playback.Handle()), 1);

    playback.player.Forget();
    ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_BACKWARD), QV_OK);
    EXPECT_EQ(QV_IsReversePlay(playback.Handle()), 1);
    EXPECT_EQ(playback.PlayOut(), Numbers(frame - 1, 0));

    EXPECT_EQ(playback.Step(kBackward), 0) << "at the edge of the range";
    EXPECT_EQ(playback.Step(kForward), 1);
    playback.player.Forget();
    ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_FORWARD), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(2, 99));
}

/// Plays at normal speed, in that direction, from that second.
void PlayFrom(CPlayback& playback, int second, bool backward)
{
    playback.HoldAt(second);
    ASSERT_EQ(QV_Normal(playback.Handle()), QV_OK);
    if (backward)
    {
        ASSERT_EQ(Turn(playback.player, QV_PLAY_MODE_BACKWARD), QV_OK);
    }
    ASSERT_TRUE(playback.player.WaitForMorePictures());
}

/// Whether the play has gone on from `frame`, one frame at a time in that direction.
testing::AssertionResult GoesOnFrom(CPlayback& playback, int frame, bool backward)
{
    if (!playback.player.WaitForMorePictures())
    {
        return testing::AssertionFailure() << "no picture after " << frame;
    }
    const std::vector<int> frames = playback.player.Decoded();
    const int step = backward ? -1 : 1;
    for (size_t index = 0; index < frames.size(); ++index)
    {
        if (frames[index] != frame + step * static_cast<int>(index + 1))
        {
            return testing::AssertionFailure() << "from " << frame << ": " << testing::PrintToString(frames);
        }
    }
    return testing::AssertionSuccess();
}

// A step against the play turns the decoder and leaves the host's direction. A turn then ends the steps into the
// direction that it asks for, whichever way the decoder runs, and the player says so.
TEST_P(EveryOrigin, ATurnAfterAStepAgainstThePlayEndsFrameModeAndPlaysThatWay)
{
    for (const bool backward : {true, false})
    {
        CPlayback playback(GetParam(), {.frames = 750});
        playback.Start();
        PlayFrom(playback, 15, backward);
        const int frame = playback.Step(!backward);
        ASSERT_EQ(QV_IsFrame(playback.Handle()), 1);

        playback.player.Forget();
        ASSERT_EQ(Turn(playback.player, backward ? QV_PLAY_MODE_FORWARD : QV_PLAY_MODE_BACKWARD), QV_OK);
        EXPECT_EQ(QV_IsReversePlay(playback.Handle()), backward ? 0 : 1);
        EXPECT_EQ(QV_IsFrame(playback.Handle()), 0);
        EXPECT_EQ(QV_IsPause(playback.Handle()), 0);
        EXPECT_TRUE(GoesOnFrom(playback, frame, !backward)) << (backward ? "after backward play" : "after forward");

        // Frame mode has ended, so leaving it again changes nothing.
        ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
        EXPECT_EQ(QV_IsReversePlay(playback.Handle()), backward ? 0 : 1);
    }
}

// Frame mode holds the picture, whichever way the last step went and whichever way the play ran.
TEST_P(EveryOrigin, FrameModeCountsAsAPauseAfterEveryStep)
{
    for (const bool backward : {false, true})
    {
        for (const bool against : {false, true})
        {
            CPlayback playback(GetParam(), {.frames = 750});
            playback.Start();
            PlayFrom(playback, 15, backward);
            playback.Step(backward != against);
            EXPECT_EQ(QV_IsFrame(playback.Handle()), 1);
            EXPECT_EQ(QV_IsPause(playback.Handle()), 1)
                << (backward ? "backward play, " : "forward play, ") << (against ? "a step against it" : "one with it");
        }
    }
}

TEST_P(EveryOrigin, TurnsAtEitherEndPlayToTheOtherOutOfThePool)
{
    CPlayback playback(GetParam(), {.sound = Sound::ALaw});
    playback.Start();
    EXPECT_EQ(playback.PlayOut(), Numbers(0, 99));
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_BACKWARD), Numbers(98, 0));
        EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_FORWARD), Numbers(1, 99));
    }
    EXPECT_EQ(playback.StreamsOpened(), 1U);
    EXPECT_EQ(SpeedOf(playback), kFast);
}

// Also where the screen draws fewer pictures than are played: the host hears of each, and a turn goes on from the
// last that it heard of, drawn or not. The first turn comes from the GOP after that of the shown picture.
TEST_P(EveryOrigin, TurnsInPlayGoOnFromTheNeighbouringFrame)
{
    constexpr int kFewDrawsPerSecond = 1;
    constexpr int kGop = 10;
    constexpr size_t kIntoTheNextGop = kGop + 2;
    for (const int drawRate : {0, kFewDrawsPerSecond})
    {
        CPlayback playback(GetParam(), {.gop = kGop, .frames = 200});
        playback.Start();
        ASSERT_EQ(QV_SetDisplayLostFrames(playback.Handle(), 0, drawRate, drawRate != 0 ? 1 : 0), QV_OK);
        playback.HoldAt(4);
        QV_Normal(playback.Handle());
        for (int turn = 0; turn < 6; ++turn)
        {
            const size_t played = playback.player.Decoded().size() + (turn == 0 ? kIntoTheNextGop : 2);
            ASSERT_TRUE(playback.player.WaitForDecodedCount(played));
            ASSERT_EQ(Turn(playback.player, turn % 2 == 0 ? QV_PLAY_MODE_BACKWARD : QV_PLAY_MODE_FORWARD), QV_OK);
        }
        QV_SetSpeed(playback.Handle(), kFast);
        const std::vector<int> frames = Joined({100}, playback.PlayOut());
        EXPECT_EQ(std::ranges::adjacent_find(frames, [](int one, int next) { return std::abs(next - one) != 1; }),
                  frames.end())
            << "draw rate " << drawRate << ": " << testing::PrintToString(frames);
        EXPECT_EQ(frames.back(), 199);
    }
}

TEST_P(EveryOrigin, ATurnBackLosesNoFrameOfASourceThatHadNotFinished)
{
    constexpr size_t kPicturesBeforeThePause = 3;
    CPlayback playback(GetParam(), {.frames = 200, .sound = Sound::Aac});
    playback.host.Device()->FallSilent(250);
    playback.Serve({.stallAfter = 40'000});
    playback.Start();
    if (GetParam().mode == QV_MODE_DEVICE)
    {
        playback.WaitUntilSilent(250);
        // A source that is slower than the play is caught up with, and then the last pictures come only with more
        // data: what counts is that play has gone beyond its first pictures.
        ASSERT_TRUE(WaitUntil([&] { return playback.player.Shown().size() > kPicturesBeforeThePause; }))
            << "played " << testing::PrintToString(playback.player.Decoded()) << ", drawn "
            << testing::PrintToString(playback.player.Shown());
    }
    else
    {
        playback.WaitForStandstill(); // The server's stall shows in nothing that a test can count.
    }
    ASSERT_EQ(playback.player.Count(QV_STATUS_STREAM_FINISHED), 0U);
    QV_Pause(playback.Handle(), 1);
    const int shown = playback.player.Window().ShownNumber();
    playback.player.Forget();
    EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_BACKWARD), Numbers(shown - 1, 0));
    EXPECT_EQ(playback.StreamsOpened(), 1U);

    playback.host.Device()->EndSilence();
    playback.Serve({});
    EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_FORWARD), Numbers(1, 199));
}

TEST_P(EveryOrigin, SpeedsReadBackAndComingDownGoesOnFromTheShownFrame)
{
    for (const int switchMode : {0, 1})
    {
        CPlayback playback(GetParam(), {.frames = 750});
        ASSERT_EQ(playback.player.Configure(SwitchMode(switchMode)), QV_OK);
        playback.Start();
        playback.HoldAt(0);
        EXPECT_EQ(QV_Fast(playback.Handle()), QV_ERR_BUSY);
        EXPECT_EQ(SpeedOf(playback), kFast);
        ASSERT_EQ(QV_Normal(playback.Handle()), QV_OK);
        EXPECT_EQ(QV_IsPause(playback.Handle()), 0);
        EXPECT_EQ(SpeedOf(playback), 0);
        ASSERT_TRUE(playback.player.WaitForMorePictures());
        const std::vector<int> resumed = playback.player.Decoded();
        EXPECT_EQ(resumed, Numbers(1, resumed.back()));

        EXPECT_EQ(QV_SetSpeed_V20(playback.Handle(), 5, QV_DECODE_KEY_FRAMES, -1), 5);
        ASSERT_TRUE(playback.player.Window().WaitForAtLeast(50));
        int actual = 1;
        EXPECT_EQ(QV_SetSpeed_V30(playback.Handle(), 0, QV_DECODE_ALL_FRAMES, -1, &actual), QV_OK);
        EXPECT_EQ(actual, 0);

        // Until the pool has stopped, the decoder may play whole frames at the fast speed that the screen has no time
        // to draw. The host is told of them, and play goes on from the last of them; after sparse play it goes on
        // from the shown picture.
        const std::vector<int> told = playback.player.Decoded();
        const int shown = playback.player.Shown().back();
        ASSERT_TRUE(playback.player.WaitForMorePictures());
        std::vector<int> frames = playback.player.Decoded();
        frames.erase(frames.begin(), frames.begin() + std::ssize(told));
        ASSERT_FALSE(frames.empty());
        EXPECT_THAT(frames.front(), testing::AnyOf(told.back() + 1, shown + 1)) << testing::PrintToString(told);
        EXPECT_EQ(frames, Numbers(frames.front(), frames.back()));
    }
}

// Key frames that fast play shows but the screen has no time to draw leave the frames between them unplayed: coming
// down, play goes on from the shown one.
TEST_P(EveryOrigin, ComingDownFromKeyFramesThatWereNotDrawnGoesOnFromTheShownFrame)
{
    constexpr int kFewDrawsPerSecond = 2;
    CPlayback playback(GetParam(), {.frames = 750});
    ASSERT_EQ(playback.player.Configure(SwitchMode(1)), QV_OK);
    playback.Start();
    ASSERT_EQ(QV_SetDisplayLostFrames(playback.Handle(), 0, kFewDrawsPerSecond, 1), QV_OK);
    EXPECT_EQ(QV_SetSpeed_V20(playback.Handle(), 5, QV_DECODE_KEY_FRAMES, -1), 5);
    ASSERT_TRUE(playback.player.WaitForDecoded(200));
    const auto before = std::ssize(playback.player.Decoded());
    ASSERT_EQ(QV_SetSpeed_V30(playback.Handle(), 0, QV_DECODE_ALL_FRAMES, -1, nullptr), QV_OK);
    ASSERT_TRUE(playback.player.WaitForMorePictures());

    // Key frames that the fast play still played may come first. The speed's clear drops the rest of what was decoded
    // for it, and play goes on, a jump back, from the picture that was shown; without a jump where the one shown was
    // the last of them.
    std::vector<int> told = playback.player.Decoded();
    told.erase(told.begin(), told.begin() + before);
    ASSERT_FALSE(told.empty());
    const std::vector<int> shown = playback.player.Shown();
    const auto jumpBack = std::ranges::adjacent_find(told, std::ranges::greater());
    const auto goOn = jumpBack == told.end() ? told.begin() : std::next(jumpBack);
    const auto isShown = [&shown](int number) { return std::ranges::find(shown, number) != shown.end(); };
    const bool goesOnFromTheLastKeyFrame = jumpBack == told.end() && told.front() % ClipRecipe{}.gop == 0;
    EXPECT_TRUE(isShown(goesOnFromTheLastKeyFrame ? told.front() : *goOn - 1))
        << "told " << testing::PrintToString(told) << ", shown " << testing::PrintToString(shown);
    EXPECT_EQ(std::vector(goOn, told.end()), Numbers(*goOn, told.back()));
}

TEST(Speed, StepsAlongItsScaleAndStopsAtItsEnds)
{
    CPlayback playback({}, {.frames = 750});
    const int handle = playback.Handle();
    EXPECT_EQ(QV_Fast(handle), QV_ERR_NOT_PLAYING);
    playback.Start();
    for (const auto& [from, step, to] :
         {std::tuple(5, &QV_Fast, 6), std::tuple(6, &QV_Fast, 6), std::tuple(-4, &QV_Slow, -5),
          std::tuple(-5, &QV_Slow, -5), std::tuple(7, &QV_Slow, 6)})
    {
        QV_SetSpeed(handle, from);
        EXPECT_EQ(step(handle), QV_OK);
        EXPECT_EQ(SpeedOf(playback), to);
    }
    EXPECT_EQ(QV_SetSpeed(handle, 8), 0);
    EXPECT_EQ(QV_SetSpeed_V30(handle, 8, -1, -1, nullptr), QV_ERR_PARAMS);
    EXPECT_EQ(QV_SetSpeed_V30(handle, 1, -2, -1, nullptr), QV_ERR_PARAMS);
    EXPECT_EQ(SpeedOf(playback), 6);
}

TEST(Speed, ChangesAfterTheEndTellItNoMoreButAnotherEndIsTold)
{
    CPlayback playback({}, {.frames = 200});
    playback.Start();
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED));
    for (int round = 0; round < 3; ++round)
    {
        // Coming down from the key-frame band serves the stream again from the shown picture, and the end with it.
        QV_SetSpeed(playback.Handle(), 5);
        QV_SetSpeed(playback.Handle(), 0);
    }
    EXPECT_TRUE(HoldsFor([&] { return playback.player.Count(QV_STATUS_DECODE_FINISHED) == 1; }));

    ASSERT_EQ(Seek(playback.player, 7), QV_OK);
    EXPECT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED, 2));
}

TEST(Step, ShowsEveryFrameWhileThePoolSendsKeyFramesOnly)
{
    CPlayback playback({}, {.frames = 750});
    ASSERT_EQ(playback.player.Configure(SwitchMode(1)), QV_OK);
    playback.Start();
    QV_SetSpeed(playback.Handle(), 7);
    playback.HoldAt(0);
    EXPECT_EQ(playback.Step(kForward), 1);
    EXPECT_EQ(playback.Step(kForward), 2);
    EXPECT_EQ(playback.Step(kBackward), 1);

    playback.player.Forget();
    ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
    const std::vector<int> frames = playback.PlayOut();
    EXPECT_EQ(frames.size(), 29U);
    EXPECT_THAT(frames, testing::Each(testing::Truly([](int frame) { return frame % kRate == 0; })));
}

// The host steps before the seek's picture has come: the step goes on from it, not from the next key frame.
TEST(Step, RightAfterASeekInTheKeyFrameBandShowsTheNextFrame)
{
    CPlayback playback({}, {.frames = 750});
    ASSERT_EQ(playback.player.Configure(SwitchMode(1)), QV_OK);
    playback.Start();
    QV_SetSpeed(playback.Handle(), 7);
    for (const int second : {6, 12, 18})
    {
        ASSERT_EQ(QV_Pause(playback.Handle(), 1), QV_OK);
        ASSERT_EQ(Seek(playback.player, second), QV_OK);
        EXPECT_EQ(playback.Step(kForward), second * kRate + 1) << "after the seek to " << second;
        ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_FORWARD), QV_OK);
    }
}

TEST(Step, ThatTakesTheStreamAgainStaysInFrameMode)
{
    CPlayback playback;
    ASSERT_EQ(playback.player.Configure(SwitchMode(2)), QV_OK);
    playback.Start();
    playback.HoldAt(2);
    EXPECT_EQ(playback.Step(kBackward), 49);
    EXPECT_EQ(playback.Step(kBackward), 48);
    EXPECT_EQ(QV_IsFrame(playback.Handle()), 1);
    EXPECT_TRUE(HoldsFor([&] { return playback.player.Window().ShownNumber() == 48; }));
}

TEST(Step, BackFromASeeksFrameComesOutOfThePoolWhileTheSourceIsTakenAgain)
{
    CPlayback playback({}, {.gop = 250, .frames = 750});
    playback.Start();
    playback.HoldAt(16);
    // The pool holds nothing before the seek's GOP, and the source that is to bring more does not come.
    playback.host.Device()->DelayConnects(std::chrono::minutes(10));
    EXPECT_EQ(playback.Step(kBackward), 16 * kRate - 1);
    EXPECT_EQ(playback.Step(kBackward), 16 * kRate - 2);

    playback.host.Device()->DelayConnects({});
    playback.player.Forget();
    ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_BACKWARD), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(16 * kRate - 3, 0));
}

TEST(Seek, OutsideTheRangePlaysFromItsBeginOrEndsThePlayback)
{
    CPlayback playback({}, {.frames = 200});
    playback.Start(playback.Request(2, 6));
    playback.HoldAt(3);
    EXPECT_THAT(playback.SeekHeld(0), ElementsAre(50));
    EXPECT_THAT(playback.SeekHeld(6), ElementsAre(125)) << "less than a second was left";
    ASSERT_EQ(QV_Pause(playback.Handle(), 0), QV_OK);
    playback.PlayOut();

    ASSERT_EQ(Seek(playback.player, 7), QV_OK);
    EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_FINISHED), 1U);
    EXPECT_THAT(playback.PlayOut(), IsEmpty());

    ReTakeStreamParam wider{};
    EXPECT_EQ(QV_SetReTakeStreamParam(playback.Handle(), &wider, nullptr, 0), QV_ERR_NOT_PLAYING);
    SetText(wider.pBeginTime, TimeText(0));
    SetText(wider.pEndTime, TimeText(8));
    ASSERT_EQ(QV_SetReTakeStreamParam(playback.Handle(), &wider, nullptr, 0), QV_OK);
    ASSERT_EQ(Seek(playback.player, 7), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(175, 199));
}

TEST(Seek, SendsTheStartsHttpAuthorisationAgainButTheNextStartDoesNot)
{
    CPlayback playback(kHttp);
    playback.Serve({.login = HttpLogin::Signature, .password = "signed"});
    ASSERT_EQ(playback.player.Configure(R"({"TakeStreamSDK": {"Http": {"HttpAuthorization":
        {"Authorization": "signed", "Date": "Mon, 01 Jan 2024 00:00:00 GMT"}}}})"),
              QV_OK);
    playback.Start();
    playback.HoldAt(2);
    ASSERT_EQ(StartRecording(playback.player, playback.Request()), QV_OK);
    EXPECT_TRUE(playback.player.WaitFor(QV_STATUS_STREAM_FAILED));
}

TEST(Seek, IsShiftedByTheClockErrorThatTheFirstKeyFramesShow)
{
    CPlayback playback({}, {.frames = 750});
    playback.Start(playback.Request(-6, 30));
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_STREAM_FINISHED));
    QV_Pause(playback.Handle(), 1);
    EXPECT_THAT(playback.SeekHeld(10), ElementsAre(4 * kRate));
}

TEST(Turn, GoesOnPastTheBuffersFrontInEveryTimeStyle)
{
    constexpr int kZone = 330;
    const std::pair<Origin, std::optional<TimeStyle>> cases[] = {
        {{QV_MODE_DEVICE, Codec::H265, 2}, TimeStyle{kZone}},
        {{QV_MODE_DEVICE}, TimeStyle{.basic = true}},
        {{QV_MODE_DEVICE}, std::nullopt},
        {kHttp, TimeStyle{kZone}},
        {kHttp, TimeStyle{.basic = true}},
        {kHttp, std::nullopt},
    };
    for (const auto& [origin, style] : cases)
    {
        // Key frames lie between the whole seconds.
        CPlayback playback(origin, {.gop = 30, .frames = 200}, {}, style.value_or(TimeStyle{}).zoneMinutes);
        QVBackStreamParam request = playback.Request(0, 8, style.value_or(TimeStyle{}));
        if (!style)
        {
            SetText(request.pBeginTime, "");
            SetText(request.pEndTime, "");
            request.stBeginTime = TimeRecord(0);
            request.stEndTime = TimeRecord(8);
        }
        playback.Start(request);
        playback.HoldAt(5, style.value_or(TimeStyle{.basic = true}));
        EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_BACKWARD), Numbers(124, 0));
        EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_FORWARD), Numbers(1, 199));
    }
}

/// Plays backward from near the end of a recording that the ring cannot hold, and forward again. Answers the frame at
/// which it turned.
int PlayLargeRecordingBothWays(Origin origin, int ruleSet)
{
    CPlayback playback(origin, kClipOfManyGops, {{"IsOpenStreamControl", ruleSet}});
    playback.Start();
    playback.HoldAt(playback.Seconds() - 1);
    const int sought = playback.player.Window().ShownNumber();
    const std::vector<int> backward = playback.TurnAndPlayOut(QV_PLAY_MODE_BACKWARD);
    const int turnedAt = backward.empty() ? kNoFrame : backward.back();
    EXPECT_EQ(backward, Numbers(sought - 1, turnedAt));
    EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_FORWARD), Numbers(turnedAt + 1, playback.LastFrame()));
    return turnedAt;
}

TEST(Turn, GoesThroughARecordingLargerThanTheRingOnTheDevice)
{
    EXPECT_EQ(PlayLargeRecordingBothWays({}, 0), 0);
}

TEST(Turn, EndsAtTheBuffersFrontOverHttp)
{
    EXPECT_GT(PlayLargeRecordingBothWays(kHttp, 2), 0);
}

TEST(Turn, SeeksBackwardOnTheDevice)
{
    CPlayback playback({.bFrames = 2}, {.gop = 50, .frames = 200});
    playback.Start();
    ASSERT_EQ(Turn(playback.player, QV_PLAY_MODE_BACKWARD), QV_OK);
    // The turn may come at the first picture, and drop one that has been decoded but not yet drawn.
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED));
    playback.HoldAt(6);
    EXPECT_THAT(playback.SeekHeld(3), ElementsAre(75));
    ASSERT_EQ(QV_Pause(playback.Handle(), 0), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(74, 0));
    EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_FORWARD), Numbers(1, 199));
}

TEST(Turn, BeforeTheFirstPictureBeginsAtTheTimeAskedFor)
{
    CPlayback playback;
    playback.host.Device()->FallSilent();
    ASSERT_EQ(StartRecording(playback.player, playback.Request()), QV_OK);
    ASSERT_EQ(Seek(playback.player, 2), QV_OK);
    ASSERT_EQ(Turn(playback.player, QV_PLAY_MODE_BACKWARD), QV_OK);
    playback.host.Device()->EndSilence();
    EXPECT_EQ(playback.PlayOut(), Numbers(50, 0));
}

TEST(Turn, ByReTakeGoesOnFromTheShownSecond)
{
    for (const bool pooled : {true, false})
    {
        CPlayback playback({}, {.gop = 40}, {{"IsOpenStreamControl", pooled ? 0 : -1}});
        ASSERT_EQ(playback.player.Configure(SwitchMode(pooled ? 2 : 0)), QV_OK);
        playback.Start();
        playback.HoldAt(2);
        EXPECT_EQ(playback.Step(kForward), 51);
        EXPECT_EQ(playback.Step(kForward), 52);
        playback.player.Forget();
        EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_BACKWARD), Numbers(50, 0));
        EXPECT_EQ(playback.TurnAndPlayOut(QV_PLAY_MODE_FORWARD), Numbers(0, 99));
    }
}

TEST(Extraction, ShowsKeyFramesOnlyAlsoAfterTheEnd)
{
    CPlayback playback({}, {.gop = 10});
    playback.Start();
    playback.PlayOut();
    ASSERT_EQ(QV_SetExtractFrame(playback.Handle(), 1, TimeText(2).c_str(), 0), QV_OK);
    EXPECT_THAT(playback.PlayOut(), ElementsAre(50, 60, 70, 80, 90));
    ASSERT_EQ(QV_SetExtractFrame(playback.Handle(), 0, TimeText(2).c_str(), 0), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(50, 99));
}

TEST(Refusal, GivesItsCodeAndThePlaybackGoesOn)
{
    for (const Origin origin : {Origin{QV_MODE_DEVICE}, kHttp, Origin{QV_MODE_DEVICE_URL}})
    {
        SCOPED_TRACE(origin.mode);
        // A download is taken again forward only.
        const bool download = origin.mode != QV_MODE_DEVICE;
        CPlayback playback(origin);
        CPlayer& player = playback.player;
        const int handle = playback.Handle();
        const QVTime time = TimeRecord(2);
        EXPECT_EQ(Seek(player, 1), QV_ERR_NOT_PLAYING);
        EXPECT_EQ(QV_SeekByTime(handle, &time, nullptr), QV_ERR_NOT_PLAYING);
        EXPECT_EQ(Turn(player, QV_PLAY_MODE_BACKWARD), QV_ERR_NOT_PLAYING);
        EXPECT_EQ(QV_Frame(handle, 0), QV_ERR_NOT_PLAYING);
        EXPECT_EQ(QV_SetSpeed_V30(handle, 1, -1, -1, nullptr), QV_ERR_NOT_PLAYING);
        if (origin.mode != QV_MODE_HTTP)
        {
            // Connected, and nothing to play yet.
            playback.host.Device()->FallSilent();
            ASSERT_EQ(StartRecording(player, playback.Request()), QV_OK);
            ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED));
            EXPECT_EQ(QV_SeekByTime(handle, &time, nullptr), QV_ERR_NOT_PLAYING);
            int actual = 1;
            EXPECT_EQ(QV_SetSpeed_V30(handle, 1, -1, -1, &actual), QV_ERR_NOT_PLAYING);
            EXPECT_EQ(actual, 0);
            playback.host.Device()->EndSilence();
        }

        ASSERT_EQ(player.Configure(SwitchMode(2)), QV_OK);
        playback.Start();
        playback.HoldAt(1);
        EXPECT_EQ(QV_SeekByTime(handle, &time, nullptr), QV_ERR_UNSUPPORTED);
        // A year before 1970 is refused as no seek of a playing recording, before the source is asked.
        EXPECT_EQ(QV_SeekByTime(handle, &kBefore1970, nullptr), QV_ERR_NOT_PLAYING);
        EXPECT_EQ(QV_SeekByTime(handle, &time, &kBefore1970), QV_ERR_NOT_PLAYING);
        if (download)
        {
            EXPECT_EQ(Turn(player, QV_PLAY_MODE_BACKWARD), QV_ERR_UNSUPPORTED);
            EXPECT_EQ(QV_Frame(handle, 1), QV_ERR_UNSUPPORTED);
            EXPECT_NE(QV_SetExtractFrame(handle, 1, TimeText(2).c_str(), 0), QV_OK);
        }
        EXPECT_EQ(Turn(player, static_cast<QVPlayMode>(4)), QV_ERR_PARAMS);
        EXPECT_EQ(Turn(player, QV_PLAY_MODE_FORWARD_KEY_FRAMES), QV_OK);
        EXPECT_EQ(QV_FrameEx(handle, 0, 2, 0), QV_ERR_PARAMS);
        EXPECT_EQ(QV_ForceIFrame(handle), QV_ERR_NO_SOURCE);

        const SeekTimeParam seek{.pUrl = "rtsp://local/1"};
        EXPECT_EQ(QV_SeekByTime_V20(handle, &seek), QV_ERR_PARAMS);
        ReTakeStreamParam retake{.pBeginTime = "20240101T000000Z", .byID = "name"};
        for (const int length : {-1, 5000})
        {
            retake.ibyIdLen = length;
            EXPECT_EQ(QV_SetReTakeStreamParam(handle, &retake, nullptr, 0), QV_ERR_PARAMS);
        }
        EXPECT_EQ(QV_IsFrame(handle), 0);
        ASSERT_EQ(QV_Pause(handle, 0), QV_OK);
        EXPECT_EQ(playback.PlayOut(), Numbers(26, 99));

        if (download)
        {
            ASSERT_EQ(player.Configure(SwitchMode(0)), QV_OK);
            ASSERT_EQ(Turn(player, QV_PLAY_MODE_BACKWARD), QV_OK);
            EXPECT_EQ(Seek(player, 1), QV_ERR_UNSUPPORTED);
            EXPECT_EQ(playback.PlayOut(), Numbers(98, 0));

            QVBackStreamParam timeless = playback.Request();
            SetText(timeless.pBeginTime, "");
            playback.Start(timeless);
            EXPECT_EQ(Seek(player, 1), QV_ERR_UNSUPPORTED);
            EXPECT_EQ(playback.PlayOut(), Numbers(0, 99));
        }
    }
}

TEST(Refusal, OfATimeThatNamesNoInstantChangesNothing)
{
    CPlayback playback(kHttp);
    const int handle = playback.Handle();
    playback.Start();
    playback.HoldAt(1);
    for (const char* time :
         {"2024-13-45T25:61:61.000+00:00", "0000-01-01T00:00:00.000+00:00", "2024-01-01T00:00:00.000+99:99",
          "2024-01-01T00:00:00.000+14:30", "1969-12-31T23:59:59.000+00:00", "20240230T000000Z", "20240101T000000X"})
    {
        SeekTimeParam seek{};
        SetText(seek.pBeginTime, time);
        ChangeParam change{.iMode = QV_PLAY_MODE_BACKWARD};
        SetText(change.pSeekTime, time);
        ChangeParamV20 changeV20{.iMode = QV_PLAY_MODE_BACKWARD};
        SetText(changeV20.pSeekTime, time);
        EXPECT_EQ(QV_SeekByTime_V20(handle, &seek), QV_ERR_PARAMS) << time;
        EXPECT_EQ(QV_SeekByTime_V40(handle, &seek), QV_ERR_PARAMS) << time;
        EXPECT_EQ(QV_ChangeMode(handle, &change), QV_ERR_PARAMS) << time;
        EXPECT_EQ(QV_ChangeModeV20(handle, &changeV20), QV_ERR_PARAMS) << time;
    }
    for (const QVTime& noDay : {QVTime{2024, 2, 30}, QVTime{2024, 13, 1}, QVTime{2024, 1, 1, 24}})
    {
        EXPECT_EQ(QV_SeekByTime(handle, &noDay, nullptr), QV_ERR_PARAMS) << noDay.dwMonth << '-' << noDay.dwDay;
    }
    EXPECT_EQ(QV_IsReversePlay(handle), 0);
    ASSERT_EQ(QV_Pause(handle, 0), QV_OK);
    EXPECT_EQ(playback.PlayOut(), Numbers(26, 99));
}

// A URL is kept up to the length of the buffer that holds it, and one of a negative length is not read: neither
// stops the seek.
TEST(Refusal, NoneOfASeekForTheLengthOfItsUrl)
{
    CPlayback playback;
    playback.Start();
    playback.HoldAt(1);
    const std::string longUrl = "rtsp://local/" + std::string(2000, 'a');
    const std::pair<const char*, int> urls[] = {{"rtsp://local/1", -1}, {longUrl.c_str(), 5000}};
    int second = 2;
    for (const auto& [url, length] : urls)
    {
        SeekTimeParam seek{.pUrl = url, .iUrlLen = length};
        SetText(seek.pBeginTime, TimeText(second));
        playback.player.Forget();
        EXPECT_EQ(QV_SeekByTime_V40(playback.Handle(), &seek), QV_OK) << length;
        EXPECT_TRUE(playback.player.WaitForDecoded(second * kRate)) << length;
        ++second;
    }
}

// The speed and the seeks are a recording's, which a live player does not have. Its decoder takes the decode type,
// and turns as the host asks: the pictures still come.
TEST(Refusal, ALivePlayerHasNoSpeedOrSeek)
{
    CPlayback playback;
    CPlayer live(playback.host, QV_PLAY_LIVE);
    const int handle = live.Handle();
    ASSERT_EQ(live.StartLive(1), QV_OK);
    ASSERT_TRUE(live.WaitFor(QV_STATUS_FIRST_PICTURE));
    SeekTimeParam seek{};
    SetText(seek.pBeginTime, TimeText(1));
    const QVTime time = TimeRecord(1);
    for (const int result : {Seek(live, 1), QV_SeekByTime_V40(handle, &seek), QV_SeekByTime(handle, &time, nullptr)})
    {
        EXPECT_EQ(result, QV_ERR_NO_SOURCE);
    }
    EXPECT_EQ(QV_SeekByTime(handle, &kBefore1970, nullptr), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(Turn(live, QV_PLAY_MODE_BACKWARD), QV_ERR_UNSUPPORTED);
    EXPECT_EQ(QV_Frame(handle, 0), QV_ERR_UNSUPPORTED);
    // The recording's decoder, which has no stream, answers for the pause.
    EXPECT_EQ(QV_Pause(handle, 1), kNotStarted);
    EXPECT_EQ(QV_IsPause(handle), 0);

    int speed = 1;
    for (const int result : {QV_Fast(handle), QV_Slow(handle), QV_SetSpeed_V30(handle, 1, -1, -1, &speed),
                             QV_GetPlaySpeed(handle, &speed)})
    {
        EXPECT_EQ(result, QV_ERR_NO_DECODER);
    }
    EXPECT_EQ(speed, 0);
    EXPECT_EQ(QV_Normal(handle), QV_OK);
    EXPECT_EQ(QV_ForceIFrame(handle), QV_OK);

    // Out of range, the speed is refused after the decode type has been set.
    EXPECT_EQ(QV_SetSpeed_V30(handle, QV_SPEED_MAX + 1, QV_DECODE_KEY_FRAMES, -1, &speed), QV_ERR_PARAMS);
    // From the first key frame on, the clip's key frames only.
    const auto isKey = [](int number) { return number % kRate == 0; };
    live.Forget();
    ASSERT_TRUE(WaitUntil([&] { return std::ranges::count_if(live.Decoded(), isKey) >= 2; }));
    const std::vector<int> decoded = live.Decoded();
    EXPECT_TRUE(std::all_of(std::ranges::find_if(decoded, isKey), decoded.end(), isKey))
        << testing::PrintToString(decoded);
    EXPECT_EQ(QV_SetDecodeFrameType_V20(handle, QV_DECODE_ALL_FRAMES), 1);

    ASSERT_EQ(QV_ReversePlay(handle, 1), QV_OK);
    EXPECT_EQ(QV_IsReversePlay(handle), 1);
    EXPECT_TRUE(live.WaitForMorePictures());
    ASSERT_EQ(QV_ReversePlay(handle, 0), QV_OK);
    EXPECT_EQ(QV_IsReversePlay(handle), 0);
    EXPECT_TRUE(live.WaitForMorePictures());
}

TEST(Queries, TellTheStateOrAnswerWithoutAPlayer)
{
    CPlayback playback;
    const int handle = playback.Handle();
    EXPECT_EQ(QV_GetPlayedTimeEx(handle), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_SetDecoderBuffer(handle, 51199), QV_ERR_PARAMS);
    playback.Start();
    playback.PlayOut();
    EXPECT_EQ(QV_GetRemainBuffer(handle), 0);
    EXPECT_EQ(QV_GetPlayedTimeEx(handle), 99 * 1000 / kRate);
    EXPECT_EQ(QV_GetStreamHeadType(handle), QVDeviceType_Zvx);
    QV_StartUnDecode(handle);
    EXPECT_EQ(QV_IsDecode(handle), 0);

    constexpr int kNoPlayer = 500;
    EXPECT_EQ(QV_SetSpeed(kNoPlayer, 1), QV_ERR_INVALID_HANDLE);
    EXPECT_EQ(QV_SetSpeed_V20(kNoPlayer, 1, -1, -1), 0);
    EXPECT_EQ(QV_IsPause(kNoPlayer), 0);
    EXPECT_EQ(QV_GetRemainBuffer(kNoPlayer), -1);
    EXPECT_EQ(QV_GetStreamRate(kNoPlayer), -1.0F);
}

void ControlAtRandom(CPlayback& playback, CWatchdog& watchdog, unsigned seed, std::atomic<int>& calls,
                     const std::atomic<bool>& goesOn)
{
    std::minstd_rand random(seed);
    const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    const int handle = playback.Handle();
    const std::pair<const char*, std::function<void()>> controls[] = {
        {"QV_Pause", [&] { QV_Pause(handle, below(2)); }},
        {"QV_SetSpeed", [&] { QV_SetSpeed(handle, below(9) - 2); }},
        {"QV_Normal", [&] { QV_Normal(handle); }},
        {"a seek", [&] { Seek(playback.player, below(playback.Seconds() + 2)); }},
        {"a turn", [&] { Turn(playback.player, below(2) != 0 ? QV_PLAY_MODE_BACKWARD : QV_PLAY_MODE_FORWARD); }},
        {"QV_Frame", [&] { QV_Frame(handle, below(2)); }},
        {"QV_FrameEx", [&] { QV_FrameEx(handle, 0, QV_FRAME_LEAVE, below(4)); }},
    };
    for (; goesOn; ++calls)
    {
        const auto& [name, control] = controls[below(std::size(controls))];
        {
            const CWatchdog::CWatch watch(watchdog, name, handle);
            control();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(below(8)));
    }
}

// A call that hangs ends the run in the watchdog, naming the calls under way; $QV_STRESS_SEED repeats the choices.
TEST_P(EveryOrigin, RandomControlsFromTwoThreadsNeverHang)
{
    const unsigned seed = StressSeed();
    CWatchdog watchdog;
    for (const bool destroys : {false, true})
    {
        CPlayback playback(GetParam(), {.gop = 10, .frames = 200});
        playback.Start();
        std::atomic<int> calls = 0;
        std::atomic<bool> goesOn = true;
        const unsigned first = destroys ? seed + 2 : seed;
        SCOPED_TRACE(seed);
        auto one = std::async([&] { ControlAtRandom(playback, watchdog, first, calls, goesOn); });
        auto other = std::async([&] { ControlAtRandom(playback, watchdog, first + 1, calls, goesOn); });
        EXPECT_TRUE(WaitUntil([&] { return calls > 100; }));
        {
            const CWatchdog::CWatch watch(watchdog, destroys ? "QV_DestroyInstance" : "QV_StopPlayBack");
            EXPECT_EQ(destroys ? playback.player.Destroy() : QV_StopPlayBack(playback.Handle()), QV_OK);
        }
        EXPECT_TRUE(WaitUntil([&] { return playback.host.Device()->OpenSessions() == 0; }));
        goesOn = false;
        one.get();
        other.get();
        if (!destroys)
        {
            playback.player.Forget();
            playback.Start(playback.Request(6, 8));
            EXPECT_EQ(playback.PlayOut(), Numbers(150, 199));
        }
    }
}

} // namespace
} // namespace Test
