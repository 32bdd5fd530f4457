// The pace of one stream, and of a sync group.

#include "Decoder/DrivenClock.h"
#include "Decoder/Viewer.h"

#include <gmock/gmock.h>

#include <array>
#include <tuple>

namespace Test
{
namespace
{

using namespace FRAMIX;
using namespace std::chrono_literals;
using PlayModule::CPlayCtrl;

/// A coding, and whether it plays backward.
using PaceOfEachCoding = testing::TestWithParam<std::tuple<ClipRecipe, bool>>;

// Combine pairs each coding with false and true, so each one runs forward and backward. The names
// built here must be unique and hold only letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(, PaceOfEachCoding, testing::Combine(testing::ValuesIn(AllCodings()), testing::Bool()),
                         [](const auto& test) {
                             return CodingName(std::get<0>(test.param)) +
                                    (std::get<1>(test.param) ? "Backward" : "Forward");
                         });

TEST_P(PaceOfEachCoding, EachSpeedHasItsInterval)
{
    constexpr int kFramesAtEachSpeed = 3;
    const auto& [recipe, backward] = GetParam();
    CDrivenClock clock;
    const CRecording recording(recipe);
    CViewer viewer;
    viewer.param.bReversePlay = backward;
    ASSERT_EQ(viewer.Start(), 0);
    // Reverse play is fed by groups of pictures, the last group first; the frames inside each
    // group keep their order.
    viewer.Feed(backward ? recording.Gops(recording.Last(), 0) : recording.Whole());

    const int first = backward ? recording.Last() : 0;
    const int step = backward ? -1 : 1;
    int number = first;
    ASSERT_TRUE(viewer.WaitForShown(number));
    for (int speed = QV_SPEED_MIN; speed <= QV_SPEED_MAX; ++speed)
    {
        ASSERT_EQ(viewer.ctrl.SetSpeedTo(speed, -1, -1, nullptr), speed);
        ASSERT_EQ(viewer.ctrl.GetCurrentSpeed(), speed);
        // Speed 0 gives 40 ms, speed 1 gives 40 * 32 / 64 = 20 ms, and speed -1 gives 40 * 32 / 16
        // = 80 ms. The 5 keeps the shift from going negative down to speed -5, and multiplying
        // first keeps the division fine.
        const Clock::duration interval = Clock::duration(40ms) * 32 / (1 << (speed + 5));
        for (int frame = 0; frame < kFramesAtEachSpeed; ++frame)
        {
            // Stopping 1 us short and then adding it pins the interval from both sides: a picture
            // that comes early breaks the hold, and one that comes late never shows, as the clock
            // stands still.
            clock.Advance(interval - 1us);
            ASSERT_TRUE(viewer.Holds(number)) << speed;
            clock.Advance(1us);
            number += step;
            ASSERT_TRUE(viewer.WaitForShown(number)) << speed;
        }
    }
    EXPECT_EQ(viewer.Played(), Numbers(first, number));
}

TEST(Pace, ARefusedSpeedGivesACodeAndChangesNothing)
{
    CViewer viewer;
    int error = 0;
    EXPECT_EQ(viewer.ctrl.SetSpeedTo(1, -1, -1, &error), 0);
    EXPECT_EQ(error, kErrorNotStarted);

    ASSERT_EQ(viewer.Start(), 0);
    error = 0;
    EXPECT_EQ(viewer.ctrl.SetSpeedTo(2, -1, -1, &error), 2);
    EXPECT_EQ(error, 0);
    // A refusal answers 0 although speed 2 stays in force, so only the error code tells it from a
    // change to speed 0.
    EXPECT_EQ(viewer.ctrl.SetSpeedTo(8, -1, -1, &error), 0);
    EXPECT_EQ(error, kErrorParameter);
    viewer.ctrl.ClearBuf(0);
    // The speed that follows judges the turn.
    static_cast<void>(viewer.ctrl.ReversePlay(true, 0, 2));
    EXPECT_EQ(viewer.ctrl.GetCurrentSpeed(), 2);

    ASSERT_EQ(viewer.Start(), 0);
    EXPECT_EQ(viewer.ctrl.GetCurrentSpeed(), 0);
}

TEST(Pace, APauseCostsNoFramesAndAJumpInTimeNoWait)
{
    CDrivenClock clock;
    const ClipRecipe recipe{.gop = 3, .frames = 3};
    CViewer viewer;
    ASSERT_EQ(viewer.Start(), 0);
    // The second recording lies an hour after the first and numbers its frames from 0 again, hence
    // the second 0 in the list expected below.
    viewer.Feed(CRecording(recipe).Whole() + CRecording(recipe, kRecordingBeginMs + 3'600'000).Whole());
    viewer.End();
    ASSERT_TRUE(viewer.WaitForShown(0));

    // The clock judges the pause.
    static_cast<void>(viewer.ctrl.Pause(true));
    // Three frame intervals pass during the pause. If they counted as play time, frame 0 would
    // give way as soon as play resumes.
    clock.Advance(120ms);
    static_cast<void>(viewer.ctrl.Pause(false));
    EXPECT_TRUE(viewer.Holds(0));

    // Frames 1 and 2 take 40 ms each, which uses up the 80 ms. The picture after the jump must
    // therefore come without any wait, and the one after it must not come at all.
    clock.Advance(80ms);
    EXPECT_TRUE(WaitUntil([&] { return viewer.Shown() == std::vector{0, 1, 2, 0}; }));
    EXPECT_TRUE(viewer.Holds(0));
}

TEST(Pace, PicturesThatAreNotDrawnAreStillPlayedAndTheLastIsDrawn)
{
    const CRecording recording;
    CViewer viewer;
    ASSERT_EQ(viewer.Start(), 0);
    // The times shown judge the speed.
    static_cast<void>(viewer.ctrl.SetSpeedTo(QV_SPEED_MAX, -1, -1, nullptr));
    EXPECT_NE(viewer.ctrl.SetDisplayLostFrames(0, 0, 1), 0);
    ASSERT_EQ(viewer.ctrl.SetDisplayLostFrames(0, 2, 1), 0);

    const Clock::time_point begin = Clock::now();
    viewer.Feed(recording.Whole());
    viewer.End();
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_FINISHED));

    EXPECT_EQ(viewer.Played(), Numbers(0, 99));
    EXPECT_EQ(viewer.LastShown(), 99);
    // At most one picture per 500 ms is drawn, plus the first and the last. Play that takes 1.2 s
    // may thus draw 2 + 2 = 4 of the 100 pictures.
    EXPECT_LE(std::ssize(viewer.Shown()), 2 + (Clock::now() - begin) / 500ms);
}

class Group : public testing::Test
{
protected:
    static constexpr int kGroup = 1;

    void SetUp() override
    {
        for (CViewer& viewer : viewers)
        {
            ASSERT_EQ(viewer.Start(), 0);
            ASSERT_EQ(viewer.ctrl.AddToSyncGroup(kGroup), 0);
        }
    }

    static void Command(int command, int value = 0)
    {
        // A fatal assertion leaves only this helper, so a test goes on after a failed command,
        // though it is marked as failed.
        ASSERT_EQ(CPlayCtrl::stGeneralInterface(command, kGroup, value), 0);
    }

    void FeedFrom(size_t member, int second)
    {
        // The second becomes a frame number at the member's own rate: second 2 is frame 50 at 25
        // frames a second and frame 20 at 10. Input starts with the group holding that frame, so
        // member 1, with groups of 40, begins at frame 40.
        viewers[member].Feed(recordings[member].Gops(second * kRates[member], recordings[member].Last()));
        viewers[member].End();
    }

    /// As the players of a paused group do it, each at a moment of its own.
    void SeekPaused(int second)
    {
        // One rebase serves the whole seek and comes before any member moves. The commands in the
        // loop also reach the whole group, so later members are already paused when their turn
        // comes and need their own resume first.
        Command(kCommandRebase);
        for (size_t member = 0; member < viewers.size(); ++member)
        {
            // The times shown judge the resume.
            static_cast<void>(viewers[member].ctrl.Pause(false));
            viewers[member].Seek(kRecordingBeginMs + second * 1000);
            // The pause is in force before the new input arrives. This command comes first so that
            // the sought picture still appears, which the wait below relies on.
            Command(kCommandShowBeforePause, 1);
            Command(kCommandPause, 1);
            FeedFrom(member, second);
            ASSERT_TRUE(viewers[member].WaitForShown(second * kRates[member]));
        }
    }

    // Inside the fixture this name hides the free function Numbers(first, last), which tests here
    // must call as ::Test::Numbers.
    std::vector<int> Numbers() const
    {
        return {viewers[0].window.ShownNumber(), viewers[1].window.ShownNumber(), viewers[2].window.ShownNumber()};
    }

    static constexpr std::array kRates = {25, 25, 10};
    // Declared before the viewers, so it is built before them and destroyed after them; no player
    // outlives the driven time.
    CDrivenClock clock;
    const std::array<CRecording, 3> recordings = {CRecording({.gop = 25}), CRecording({.bFrames = 2, .gop = 40}),
                                                  CRecording({.gop = 7, .frames = 40, .rate = 10})};
    std::array<CViewer, 3> viewers;
};

TEST_F(Group, APausedSeekShowsTheNewTimeAndStepsKeepTogether)
{
    SeekPaused(2);
    SeekPaused(1);
    EXPECT_TRUE(HoldsFor([&] { return Numbers() == std::vector{25, 25, 10}; }));
    EXPECT_TRUE(viewers[2].ctrl.IsPause());

    // A step moves the group by 40 ms, the interval of the faster members. Frame 11 of the slow
    // one is due at 1100 ms, and the steps reach 1040, 1080 and 1120 ms, so it changes at the
    // third.
    for (const std::vector<int>& expected : {std::vector{26, 26, 10}, {27, 27, 10}, {28, 28, 11}, {29, 29, 11}})
    {
        Command(kCommandStep);
        EXPECT_EQ(Numbers(), expected);
    }

    Command(kCommandRebase);
    Command(kCommandStep);
    EXPECT_TRUE(HoldsFor([&] { return Numbers() == std::vector{29, 29, 11}; }));
}

TEST_F(Group, WhoIsAheadWaitsForWhoIsBehind)
{
    FeedFrom(0, 2);
    FeedFrom(2, 0);
    ASSERT_TRUE(viewers[0].WaitFor(QV_STATUS_SYNC_WAITING));
    // Member 2 has input and is not ahead, yet it shows nothing either while member 1 has had no
    // input.
    EXPECT_THAT(Numbers(), testing::Each(kNoFrame));

    FeedFrom(1, 0);
    // Five frames at 25 a second are 200 ms, or two frames at 10 a second, so the division is
    // exact. Ten turns bring the group to 2 s, where member 0 begins.
    for (int number = 0; number < 50; number += 5)
    {
        ASSERT_TRUE(viewers[1].WaitForShown(number));
        ASSERT_TRUE(viewers[2].WaitForShown(number * 10 / 25));
        ASSERT_EQ(viewers[0].LastShown(), kNoFrame);
        clock.Advance(200ms);
    }
    ASSERT_TRUE(viewers[0].WaitFor(QV_STATUS_SYNC_RESUMED));
    Command(kCommandPause, 1);
    EXPECT_THAT(Numbers(), testing::ElementsAre(50, 50, 20));
}

TEST_F(Group, AMemberThatJoinsBehindCatchesUp)
{
    // The test judges what the others show, whatever these answer.
    static_cast<void>(viewers[1].ctrl.QuitSyncGroup());
    static_cast<void>(viewers[2].ctrl.StopPlay());
    FeedFrom(0, 2);
    ASSERT_TRUE(viewers[0].WaitForShown(50));
    FeedFrom(1, 0);
    ASSERT_TRUE(viewers[1].Holds(0));

    ASSERT_EQ(viewers[1].ctrl.AddToSyncGroup(kGroup), 0);
    // The clock has not moved since frame 0, so reaching frame 50 is catching up and not ordinary
    // play.
    EXPECT_TRUE(viewers[1].Holds(50));
    EXPECT_EQ(viewers[0].LastShown(), 50);
}

TEST_F(Group, MembersThatEndOrFallSilentDoNotHoldTheOthers)
{
    FeedFrom(0, 0);
    // Member 1 gets frames 0 to 39 and no end, so it falls silent, while member 2 ends after frame
    // 6. Member 0 must get past both.
    viewers[1].Feed(recordings[1].Gops(0, 0) + FlushPacket());
    viewers[2].Feed(recordings[2].Gops(0, 0));
    viewers[2].End();
    for (CViewer& viewer : viewers)
    {
        // The times shown judge the speed.
        static_cast<void>(viewer.ctrl.SetSpeedTo(3, -1, -1, nullptr));
    }
    EXPECT_TRUE(WaitUntil([&] {
        // Time moves only as the condition is polled. At speed 3 a frame lasts 5 ms, so each poll
        // is worth four frames.
        clock.Advance(20ms);
        return viewers[0].Count(QV_STATUS_DECODE_FINISHED) == 1;
    }));
    EXPECT_EQ(viewers[0].Played(), ::Test::Numbers(0, 99));
}

} // namespace
} // namespace Test
