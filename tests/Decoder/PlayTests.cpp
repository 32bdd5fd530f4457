// Recorded play in both directions, with steps, seeks and turns, for every coding.

#include "Decoder/Snapshot/SnapshotParam.h"
#include "Decoder/Viewer.h"
#include "Support/FrameLabel.h"
#include "Support/Picture.h"
#include "quorvid/effect_types.h"

#include <gmock/gmock.h>

#include <array>

namespace Test
{
namespace
{

using namespace FRAMIX;
using testing::ElementsAre;

// Each test on this fixture runs once for each coding in AllCodings, with a recording and a viewer
// of its own. The numbers in the tests rest on the default clip: 100 frames, 40 ms apart, in GOPs
// of 25.
class Play : public testing::TestWithParam<ClipRecipe>
{
protected:
    // Waits for one more finished status than there was before, compares all pictures since the
    // last Forget and then forgets them, so that a test can call it again after further feeds. A
    // failed ASSERT leaves this method but not the test, which then goes on with the old record.
    void FinishAndExpect(const std::vector<int>& shown)
    {
        const size_t finished = viewer.Count(QV_STATUS_DECODE_FINISHED);
        viewer.End();
        ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_FINISHED, finished + 1));
        EXPECT_EQ(viewer.Shown(), shown);
        viewer.Forget();
    }

    const CRecording recording{GetParam()};
    CViewer viewer;
};

INSTANTIATE_TEST_SUITE_P(, Play, testing::ValuesIn(AllCodings()),
                         [](const auto& test) { return CodingName(test.param); });

TEST_P(Play, ShowsEveryFrameWhateverTheBlocks)
{
    std::vector<int64_t> times;
    viewer.onShown = [&](const DISPLAY_INFO_YUV&) { times.push_back(viewer.ctrl.GetCurPlaySysTime()); };
    // Blocks of one byte split the packs at every place, those of 997 bytes at shifting ones, and
    // those of 1 MiB hand over large pieces.
    for (const size_t blockSize : {1, 997, 1 << 20})
    {
        viewer.StartAtOnce();
        EXPECT_EQ(viewer.ctrl.GetCurPlaySysTime(), -1);
        viewer.Feed(recording.Whole(), blockSize);
        // The end is marked twice for stream 5. Each code in the order checked below appears once,
        // so the second mark raises nothing more.
        viewer.End(5);
        viewer.End(5);
        ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_FINISHED));
        EXPECT_TRUE(viewer.Holds(recording.Last()));

        EXPECT_EQ(viewer.Shown(), Numbers(0, recording.Last()));
        EXPECT_THAT(viewer.StatusOrder(), ElementsAre(101, 116, 130, 134, 7));
        EXPECT_EQ(viewer.Statuses(QV_STATUS_DECODE_FINISHED)[0].streamId, 5);
        EXPECT_EQ(viewer.ctrl.GetRemainBuffer(), 0);
        EXPECT_EQ(viewer.ctrl.GetOSDTime(), recording.TimeOf(recording.Last()) / 1000);
        for (int number = 0; number <= recording.Last(); ++number)
        {
            // The callback fills `times` without a lock, so it is read and cleared after play has
            // ended. Picture 99 must report the beginning plus 3960 ms.
            ASSERT_EQ(times.at(number), recording.TimeOf(number));
        }
        times.clear();
        viewer.Forget();
    }
}

TEST_P(Play, FlushAndEndMarkBringOutAllPicturesAndPlayGoesOn)
{
    viewer.StartAtOnce();
    const Bytes gop = recording.Gops(25, 25);
    const Bytes keyFrame = recording.KeyFrame(25);
    // The key frame of the second GOP comes with nothing behind it but the flush packet, which
    // must bring it out. The rest of the GOP follows without that key frame, and picture 25 is
    // still shown once.
    viewer.Feed(recording.Gops(0, 0) + keyFrame + FlushPacket());
    ASSERT_TRUE(viewer.WaitForShown(25));

    viewer.Feed({gop.begin() + std::ssize(keyFrame), gop.end()});
    FinishAndExpect(Numbers(0, 49));
    viewer.Feed(recording.Gops(50, 50));
    FinishAndExpect(Numbers(50, 74));
}

TEST_P(Play, BackwardShowsEveryFrameOnceThoughKeyFramesAndGopsComeAgain)
{
    viewer.param.bReversePlay = true;
    viewer.StartAtOnce();
    // Key frame 75 comes ahead of its GOP, then the GOPs from 75 and 50, newest first. After that
    // key frame 75 and the GOP from 50 come again, before those from 25 and 0; the repeats must
    // not be shown.
    viewer.Feed(recording.KeyFrame(99) + recording.Gops(99, 50) + recording.KeyFrame(99) + recording.Gops(50, 0));
    FinishAndExpect(Numbers(99, 0));
}

TEST_P(Play, BackwardTakesAGopTooLongForTheCacheInPasses)
{
    ClipRecipe recipe = GetParam();
    // Cuts the clip into GOPs of 230 and 30 frames; Gops(259, 0) sends the short one first.
    recipe.gop = 230;
    recipe.frames = 260;
    viewer.param.bReversePlay = true;
    viewer.StartAtOnce();
    viewer.Feed(CRecording(recipe).Gops(259, 0));
    FinishAndExpect(Numbers(259, 0));
}

TEST_P(Play, StepsMoveOneFrameEitherWayAndAcrossTurns)
{
    viewer.StartPaused();
    viewer.Feed(recording.Whole());
    for (const int number : Numbers(0, 27))
    {
        ASSERT_EQ(viewer.Step(), number);
    }
    EXPECT_TRUE(viewer.ctrl.IsFrame());

    // Each pair is a run of steps whose first number gives the direction: after 27 the run from 26
    // to 22 goes backward, after 22 the one from 23 to 25 forward. The runs around 24 and 25 cross
    // the border between two GOPs.
    for (const auto& [from, to] : {std::pair{26, 22}, {23, 25}, {24, 24}, {25, 25}, {24, 0}})
    {
        const bool backward = from < viewer.LastShown();
        const int shown = viewer.LastShown();
        viewer.Turn(backward);
        // The pictures shown judge the pause.
        static_cast<void>(viewer.ctrl.Pause(true));
        viewer.Feed(recording.Gops(shown, backward ? 0 : 99));
        viewer.End();
        for (const int number : Numbers(from, to))
        {
            ASSERT_EQ(viewer.Step(), number);
            ASSERT_EQ(viewer.ctrl.GetCurPlaySysTime(), recording.TimeOf(number));
        }
    }
    // Nothing lies before the first frame: the call still returns 0, the window keeps picture 0,
    // and the last error tells why.
    EXPECT_EQ(viewer.Step(), 0);
    EXPECT_EQ(viewer.ctrl.GetLastError(), kErrorNoNextPicture);
}

/// What the decoded-data and the YUV callbacks get: width, height and the frame's number.
class CGivenPictures
{
public:
    using Given = std::array<int, 3>;

    static void OnPlayed(const char* data, int /*size*/, FRAME_INFO* info, void* user)
    {
        static_cast<CGivenPictures*>(user)->Note(data, info->iWidth, info->iHeight);
    }

    static void OnShown(DISPLAY_INFO_YUV* info)
    {
        static_cast<CGivenPictures*>(info->pUser)->Note(info->pData, info->iWidth, info->iHeight);
    }

    std::vector<Given> Taken() const
    {
        const std::lock_guard lock(m_mtxGiven);
        return m_vGiven;
    }

private:
    // Keeps three numbers rather than the pointer, so nothing depends on how long the decoder
    // keeps the picture's memory. The lock lets a test call Taken while callbacks still come.
    void Note(const char* data, int width, int height)
    {
        const auto* luma = reinterpret_cast<const uint8_t*>(data);
        const std::lock_guard lock(m_mtxGiven);
        m_vGiven.push_back({width, height, ReadLabel(luma, width, height, width).number});
    }

    mutable std::mutex m_mtxGiven;
    std::vector<Given> m_vGiven;
};

// Steps back from 99 to 70, over the GOP border at 75, with no callback set. The size query, a
// snapshot and then callbacks set in mid-play must all give the full size, not the window's.
TEST_P(Play, BackwardStepsInAWindowSmallerThanThePictureKeepItsSizeForWhoeverTakesIt)
{
    ClipRecipe recipe = GetParam();
    recipe.width *= 2;
    recipe.height *= 2;
    const CRecording large(recipe);
    CGivenPictures played;
    CGivenPictures shown;
    CViewer player; // After them, since it gives them pictures until it ends.
    ASSERT_EQ(player.ctrl.SetDecDataCallBack(nullptr, nullptr), 0); // Nothing asks for the whole picture.
    ASSERT_EQ(player.ctrl.SetDisplayCallBackYUV(nullptr, false, nullptr), 0);
    player.param.bReversePlay = true;
    player.StartPaused();
    player.Feed(large.Gops(99, 0));
    player.End();
    for (const int number : Numbers(99, 70))
    {
        ASSERT_EQ(player.Step(), number);
    }

    unsigned width = 0;
    unsigned height = 0;
    EXPECT_EQ(Display(player.ctrl, &CPlayBase::GetPictureSize, width, height), 0);
    EXPECT_THAT((std::array{width, height}), ElementsAre(recipe.width, recipe.height));

    const CTempFolder folder;
    const SnapshotParam shot = {.folder = folder.Path(), .pictureName = "shot", .saveType = QV_SNAP_BMP};
    ASSERT_EQ(Display(player.ctrl, &CPlayBase::Snapshot, shot), 0);
    const Picture saved = Picture::Load(player.ctrl.GetLastSnapshotPath());
    EXPECT_THAT((std::array{saved.width, saved.height, ReadLabel(saved).number}),
                ElementsAre(recipe.width, recipe.height, 70));

    ASSERT_EQ(player.ctrl.SetDecDataCallBack(&CGivenPictures::OnPlayed, &played), 0);
    ASSERT_EQ(player.ctrl.SetDisplayCallBackYUV(&CGivenPictures::OnShown, true, &shown), 0);
    ASSERT_EQ(player.Step(), 69);
    ASSERT_TRUE(WaitUntil([&] { return !played.Taken().empty() && !shown.Taken().empty(); }));
    const CGivenPictures::Given whole = {recipe.width, recipe.height, 69};
    EXPECT_EQ(played.Taken().front(), whole);
    EXPECT_EQ(shown.Taken().front(), whole);
}

TEST_P(Play, AStepThatTimedOutIsWithdrawn)
{
    viewer.StartPaused();
    // No data is there, so the step ends without a picture, though Frame returns 0, as Step
    // checks. The data that comes next must not fulfil it late.
    EXPECT_EQ(viewer.Step(), kNoFrame);
    viewer.Feed(recording.Whole());
    EXPECT_TRUE(viewer.Holds(kNoFrame));
    EXPECT_EQ(viewer.Step(), 0);
}

TEST_P(Play, AStartTimeNamesTheFirstPictureAndThenLapses)
{
    // The seconds fall inside the GOPs.
    const CRecording late(GetParam(), kRecordingBeginMs + 400);
    // Start times count whole seconds. With the clip beginning 400 ms past one, picture 40 lies at
    // 400 + 1600 = 2000 ms and is the first of its second; 15, 65 and 90 fall likewise.
    viewer.param.startTime = late.TimeOf(40) / 1000;
    viewer.StartAtOnce();
    viewer.Feed(late.Whole());
    FinishAndExpect(Numbers(40, 99));

    viewer.Seek(late.TimeOf(65));
    viewer.Feed(late.Gops(0, 74));
    // FinishAndExpect is not used here, so that pictures 65 to 74 stay in the record for the check
    // after the turn, where play goes back from 73.
    viewer.End();
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_THAT(viewer.StatusOrder(), ElementsAre(134, 7));
    viewer.Turn(true);
    viewer.Feed(late.Gops(74, 25));
    FinishAndExpect(Numbers(65, 74) + Numbers(73, 25));

    viewer.Seek(late.TimeOf(15));
    viewer.Feed(late.Gops(99, 0));
    FinishAndExpect(Numbers(15, 0));

    viewer.Seek(0);
    viewer.Feed(late.Gops(25, 25));
    FinishAndExpect(Numbers(49, 25));
}

TEST_P(Play, ASeekIntoAPauseShowsItsPictureAndHoldsIt)
{
    const CRecording late(GetParam(), kRecordingBeginMs + 400);
    viewer.StartPaused();
    for (const int number : {65, 15, 90})
    {
        viewer.Seek(late.TimeOf(number));
        // The pictures shown judge the pause.
        static_cast<void>(viewer.ctrl.SetStretchPlay(kStretchShowBeforePause, 1));
        static_cast<void>(viewer.ctrl.Pause(true));
        // The feed starts at the key frame before the target, for 65 at picture 50. The pictures
        // on the way are not shown, and the pause holds at the target.
        viewer.Feed(late.Gops(number, 99));
        EXPECT_TRUE(viewer.Holds(number));
    }
    EXPECT_THAT(viewer.Shown(), ElementsAre(65, 15, 90));
    EXPECT_TRUE(viewer.WaitFor(QV_STATUS_SEEK_RENDERED, 3));
}

TEST_P(Play, GoingOnHidesWhatIsSentAgainUnlessItIsCancelled)
{
    using Setting = std::pair<int, int>;
    // The cases build on one another. Picture 0 is shown, so going on gives 1; then 1 is shown,
    // which gives 2. In the last case the later setting overrides the earlier, and play begins at
    // 0 again.
    const std::vector<std::pair<std::vector<Setting>, int>> cases = {
        {{{kStretchSwitchMode, kSwitchPrecise}}, 1},
        {{{kStretchPlayFromCurrent, 0}}, 2},
        {{{kStretchPlayFromCurrent, 0}, {kStretchSwitchMode, kSwitchStartOver}}, 0},
    };
    viewer.StartPaused();
    viewer.Feed(recording.Whole());
    ASSERT_EQ(viewer.Step(), 0);
    for (const auto& [settings, next] : cases)
    {
        viewer.ctrl.ClearBuf(0);
        for (const auto& [setting, value] : settings)
        {
            ASSERT_EQ(viewer.ctrl.SetStretchPlay(setting, value), 0);
        }
        viewer.Feed(recording.Whole());
        EXPECT_EQ(viewer.Step(), next);
    }
}

TEST_P(Play, ATurnInThePresentDirectionDropsNothingAndEndsFrameMode)
{
    viewer.StartPaused();
    // The pictures shown judge the setting.
    static_cast<void>(viewer.ctrl.SetDisplayBuf(kShowAtOnce));
    viewer.Feed(recording.Whole());
    viewer.Step();
    // The control already plays forward, so the turn must keep the data fed before it; nothing is
    // fed again.
    viewer.Turn(false);
    EXPECT_FALSE(viewer.ctrl.IsFrame() || viewer.ctrl.IsPause());
    FinishAndExpect(Numbers(0, 99));
}

TEST_P(Play, AnExactStartTimeShowsItsPictureAndPlayGoesOnFromIt)
{
    viewer.StartPaused();
    // The pictures shown judge the start time.
    static_cast<void>(viewer.ctrl.SetStreamStartTime(kStartAtPicture, recording.TimeOf(37) + 39, false));
    viewer.Feed(recording.Whole());
    // The time given was 39 ms past picture 37 and 1 ms before 38, so 37 still covers it. It is
    // shown despite the pause.
    EXPECT_TRUE(viewer.Holds(37));
    EXPECT_EQ(viewer.Step(), 38);
}

TEST_P(Play, ADragShowsEachPositionAtOnceAndRaisesNoEnd)
{
    viewer.param.bReversePlay = true;
    viewer.param.startTime = recording.TimeOf(25) / 1000;
    viewer.StartPaused();
    ASSERT_EQ(viewer.ctrl.SetStretchPlay(kStretchDrag, kDragBegin), 0);

    viewer.Feed(recording.KeyFrame(75));
    ASSERT_TRUE(viewer.WaitForShown(75));
    // The pictures shown judge the start times.
    static_cast<void>(viewer.ctrl.SetStreamStartTime(kStartAtKeyFrame, 0, false));
    viewer.Feed(recording.KeyFrame(0) + FlushPacket());
    static_cast<void>(viewer.ctrl.SetStreamStartTime(kStartAtPicture, recording.TimeOf(61), false));
    viewer.Feed(recording.Gops(61, 61) + FlushPacket(), 100);
    // Nothing is fed for these three: they lie in the GOP of pictures 50 to 74 that came for 61,
    // so they must come from what is held. The extra 1 ms falls within the picture's 40 ms.
    for (const int number : {74, 50, 52})
    {
        // The pictures shown judge the start time.
        static_cast<void>(viewer.ctrl.SetStreamStartTime(kStartAtPicture, recording.TimeOf(number) + 1, true));
    }
    viewer.End();

    EXPECT_TRUE(viewer.Holds(52));
    EXPECT_THAT(viewer.Shown(), ElementsAre(75, 0, 61, 74, 50, 52));
    EXPECT_EQ(viewer.Count(QV_STATUS_DECODE_FINISHED), 0);
}

TEST_P(Play, DecodeTypeOneShowsKeyFramesOnly)
{
    viewer.StartAtOnce();
    // Neither of the answers expected below, so a query that writes nothing fails the check.
    int isSkipping = -1;
    EXPECT_EQ(viewer.ctrl.SetSpeedTo(0, QV_DECODE_KEY_FRAMES, -1, nullptr), 0);
    // The answer is judged, not the code.
    static_cast<void>(viewer.ctrl.SetStretchPlay(kStretchQuerySkipping, 0, isSkipping));
    EXPECT_EQ(isSkipping, 1);
    viewer.Feed(recording.Whole());
    FinishAndExpect({0, 25, 50, 75});

    viewer.Turn(true);
    viewer.Feed(recording.Gops(99, 0));
    // Picture 75 was the last one shown, so backward play goes on at 50.
    FinishAndExpect({50, 25, 0});

    viewer.Turn(false);
    // The answer is judged, not the codes.
    static_cast<void>(viewer.ctrl.SetDecodeFrameType(6));
    static_cast<void>(viewer.ctrl.SetStretchPlay(kStretchQuerySkipping, 0, isSkipping));
    EXPECT_EQ(isSkipping, 0);
    viewer.Feed(recording.Gops(0, 0));
    FinishAndExpect(Numbers(1, 24));
}

TEST_P(Play, ThrowingBFramesLeavesTheOthers)
{
    viewer.StartAtOnce();
    ASSERT_TRUE(viewer.ctrl.ThrowBFrame(1));
    viewer.Feed(recording.Gops(0, 0));
    // With two B-frames between the others, every third picture remains: 0, 3 and so on to 24,
    // nine of 25.
    FinishAndExpect(GetParam().bFrames > 0 ? std::vector{0, 3, 6, 9, 12, 15, 18, 21, 24} : Numbers(0, 24));
}

} // namespace
} // namespace Test
