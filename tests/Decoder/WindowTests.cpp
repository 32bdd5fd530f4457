// What the windows show of a held picture.

#include "Decoder/Viewer.h"
#include "Support/ChildProcess.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

#include <cmath>
#include <csignal>

namespace Test
{
namespace
{

using namespace FRAMIX;

/// The lowest fifth of a frame is red, green, blue and grey.
constexpr float kColorsTop = 0.84F;

// Each test begins with the picture numbered 25 held in the viewer's window. The members are built
// in the order they are declared, so viewer has to stay above ctrl, which is only a reference into
// it.
class Windows : public testing::Test
{
protected:
    void SetUp() override { ShowFrame(); }

    // Tests call this again in mid-test to start anew. It then uses viewer.param as the test has
    // left it, for example without a window.
    void ShowFrame()
    {
        viewer.StartPaused();
        viewer.Feed(recording.Gops(25, 99));
        // The picture in the window judges the step.
        static_cast<void>(viewer.ctrl.Frame());
    }

    static bool IsAll(const CWindow& window, Colour colour)
    {
        // Two points on the diagonal stand for the whole window. Were a region to span the red and
        // the green bar, the point at 0.2 would be red but the one at 0.8 green.
        const ::Test::Picture picture = window.Grab();
        return picture.AtFraction(0.2, 0.2).IsNear(colour) && picture.AtFraction(0.8, 0.8).IsNear(colour);
    }

    const CRecording recording;
    CViewer viewer;
    PlayModule::CPlayCtrl& ctrl = viewer.ctrl;
    CWindow second{200, 100};
};

TEST_F(Windows, ThePictureFollowsAResizeAndComesBackAfterAnExposure)
{
    for (const auto& [width, height] : {std::pair{401, 97}, {64, 301}})
    {
        viewer.window.Resize(width, height);
        // The corner must be grey because the last of the four bars ends there, so a picture that
        // did not grow or shrink with the window fails even when its number can be read.
        EXPECT_TRUE(WaitUntil([&] {
            return viewer.window.ShownNumber() == 25 && viewer.window.Grab().AtFraction(0.99, 0.99).IsNear(kGrey);
        }));
    }
    viewer.window.Expose();
    EXPECT_TRUE(viewer.window.WaitForNumber(25));
}

TEST_F(Windows, RegionsShowTheirPartsAndOutliveAStop)
{
    const ::Test::Picture whole = viewer.window.Grab();
    // Each bar is a quarter of the width, so 0 to 0.25 cuts out red and 0.5 to 0.75 cuts out blue.
    // The top of 0.84 lies a little below the edge of the bars at 0.8, which keeps colours from
    // above that edge out of the regions.
    ASSERT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegion, 0, kColorsTop, 0.25F, 1, kNoWindow), 0);
    ASSERT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegionEx, 3, 0.5F, kColorsTop, 0.75F, 1, second.Id(), 1), 0);
    EXPECT_TRUE(IsAll(viewer.window, kRed));
    EXPECT_TRUE(IsAll(second, kBlue));

    // The window judges the stop.
    static_cast<void>(ctrl.StopPlay());
    viewer.window.Expose();
    second.Expose();
    // No region is set again before this start, so the colours below can only come from the
    // regions set before the stop.
    ShowFrame();
    EXPECT_TRUE(IsAll(viewer.window, kRed));
    EXPECT_TRUE(IsAll(second, kBlue));

    // Window 0 is accepted here because the last argument switches the region off. With that
    // argument at 1 the same window gives kErrorWindow, as the test of bad values shows.
    ASSERT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegionEx, 3, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegion, 0, 0, 1, 1, kNoWindow), 0);
    second.Expose();
    ctrl.RefreshPlay();
    // Black after an exposure means that nothing draws into this window any more, not even the
    // refresh.
    EXPECT_TRUE(IsAll(second, kBlack));
    EXPECT_TRUE(viewer.window.Grab() == whole);
}

TEST_F(Windows, ARegionMayBeAsSmallAsItLikes)
{
    for (const float from : {0.0F, 0.503F, 0.9999F})
    {
        // std::nextafter gives the very next float, so this is the narrowest region that is not
        // empty. An empty one, such as 0.5 to 0.5, is refused with kErrorParameter.
        EXPECT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegion, from, from, std::nextafter(from, 1.0F), 1, kNoWindow), 0);
        EXPECT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegion, 0, from, 1, std::nextafter(from, 1.0F), kNoWindow), 0);
    }
}

TEST_F(Windows, BadValuesAreRefusedAndChangeNothing)
{
    const ::Test::Picture before = viewer.window.Grab();
    // Destroying the window first leaves an id that was once valid but names no window now.
    CWindow gone;
    gone.Destroy();
    SVAC_STREAM_INFO svac{};
    // The calls run while this list is built, from top to bottom, so all of them are over before
    // the first answer is compared. The window id with bit 40 set would name the second window
    // again if it were cut to 32 bits, so it must be refused and not shortened. The colour value
    // 129 is one above 128, which another test sets with success.
    const std::vector<std::pair<int, int>> answers = {
        {Display(ctrl, &CPlayBase::SetDisplayRegion, 0.5F, 0, 0.5F, 1, kNoWindow), kErrorParameter},
        {Display(ctrl, &CPlayBase::SetDisplayRegion, 0, 0, 1, 1.1F, kNoWindow), kErrorParameter},
        {Display(ctrl, &CPlayBase::SetDisplayRegion, NAN, 0, 1, 1, kNoWindow), kErrorParameter},
        {Display(ctrl, &CPlayBase::SetDisplayRegionEx, QV_REGION_COUNT, 0, 0, 1, 1, second.Id(), 1), kErrorParameter},
        {Display(ctrl, &CPlayBase::SetDisplayRegionEx, 1, 0, 0, 1, 1, 0, 1), kErrorWindow},
        {Display(ctrl, &CPlayBase::SetDisplayRegionEx, 1, 0, 0, 1, 1, gone.Id(), 1), kErrorWindow},
        {ctrl.SetRotate(0, 3), kErrorParameter},
        {ctrl.SetRotate(-1, 0), kErrorParameter},
        {Display(ctrl, &CPlayBase::SetColorParam, COLOR_PARAM{0, 129, 64, 64, 64}), kErrorParameter},
        {Display(ctrl, &CPlayBase::EnterDigitalZoom, gone.Id(), true), kErrorWindow},
        {ctrl.SetPlayHandle(gone.Id(), false), kErrorWindow},
        {ctrl.StartPlayHandle(second.Id() | uint64_t{1} << 40), kErrorWindow},
        {ctrl.SetStretchPlay(7, 0), kErrorParameter},
        {ctrl.AddToSyncGroup(kSyncGroupCount), kErrorParameter},
        {ctrl.SetIVSDataCallBack("libAnalysis.so", true), kErrorNotSupported},
        {ctrl.GetSvacStreamInfo(&svac), kErrorNotSupported},
        {ctrl.SetInitVerifySignatureParams({}, ""), kErrorNotSupported},
    };
    // The row number counts from 0 and is printed on a failure, as the values alone don't tell
    // which call gave them.
    for (size_t row = 0; row < answers.size(); ++row)
    {
        EXPECT_EQ(answers[row].first, answers[row].second) << row;
    }
    // The exposure and the refresh ask for a new drawing. Without them a bad value that was kept
    // by mistake might not show yet.
    viewer.window.Expose();
    ctrl.RefreshPlay();
    EXPECT_TRUE(viewer.window.Grab() == before);
}

TEST_F(Windows, RotationTurnsClockwise)
{
    // The place where red must lie after the turn. Unturned it is at the bottom left, 0.1 and 0.9,
    // and a quarter turn clockwise takes x, y to 1 - y, x, which gives 0.1 and 0.1.
    struct Case
    {
        int rotation;
        double redX;
        double redY;
    };
    for (const Case& test : {Case{QV_ROTATE_90, 0.1, 0.1},
                             {QV_ROTATE_180, 0.9, 0.1},
                             {QV_ROTATE_270, 0.9, 0.9},
                             {QV_ROTATE_NONE, 0.1, 0.9}})
    {
        // The rotation is absolute and replaces the one before. If turns added up, 180 after 90
        // would put red at the bottom right and not at the top right.
        ASSERT_EQ(ctrl.SetRotate(0, test.rotation), 0);
        EXPECT_TRUE(viewer.window.Grab().AtFraction(test.redX, test.redY).IsNear(kRed)) << test.rotation;
    }
}

TEST_F(Windows, EachColourValueDoesItsWork)
{
    const ::Test::Picture before = viewer.window.Grab();
    // Sets the values and reads one pixel at height 0.9, inside the bars, where x picks the bar:
    // 0.1 is red, 0.6 is blue and 0.9 is grey.
    const auto with = [&](const COLOR_PARAM& color, double x) {
        EXPECT_EQ(Display(ctrl, &CPlayBase::SetColorParam, color), 0);
        return viewer.window.Grab().AtFraction(x, 0.9);
    };
    EXPECT_TRUE(with({0, 128, 64, 64, 64}, 0.9).IsNear(kWhite));
    EXPECT_TRUE(with({0, 0, 64, 64, 64}, 0.9).IsNear(kBlack));
    EXPECT_TRUE(with({0, 64, 0, 0, 64}, 0.6).IsNear(kGrey));
    // With the fourth value at 0 only the brightness of red is left, about 0.299 * 255 = 76 in
    // each channel.
    EXPECT_TRUE(with({0, 64, 64, 0, 64}, 0.1).IsNear({76, 76, 76}));
    // The last value turns the hue. At 128 red becomes its opposite, cyan, and the bounds are
    // loose because only the direction matters.
    const Colour opposite = with({0, 64, 64, 64, 128}, 0.1);
    EXPECT_TRUE(opposite.red < 40 && opposite.green > 100 && opposite.blue > 100);

    // Four times 64 is neutral: the picture must come back pixel for pixel.
    with({0, 64, 64, 64, 64}, 0);
    EXPECT_TRUE(viewer.window.Grab() == before);
}

TEST_F(Windows, TheZoomShowsTheWholePictureWithTheRegionOutlined)
{
    // The second window is 200 by 100, so the region from 0.5, 0.25 to 1, 0.5 covers x 100 to 200
    // and y 25 to 50 there. The point 150, 25 is the middle of its upper edge.
    const auto isOutlined = [&] { return second.Grab().At(150, 25).IsNear(kRed); };
    ASSERT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegion, 0.5F, 0.25F, 1, 0.5F, kNoWindow), 0);
    ASSERT_EQ(Display(ctrl, &CPlayBase::EnterDigitalZoom, second.Id(), false), 0);
    EXPECT_EQ(second.ShownNumber(), 25);
    EXPECT_FALSE(isOutlined());

    // A second call for the same window needs no leave in between and only changes whether the
    // outline is drawn.
    ASSERT_EQ(Display(ctrl, &CPlayBase::EnterDigitalZoom, second.Id(), true), 0);
    EXPECT_TRUE(isOutlined());
    ASSERT_EQ(Display(ctrl, &CPlayBase::RegisterDrawFun, true, QV_REGION_MAIN, true, kNoWindow), 0);
    EXPECT_FALSE(isOutlined());

    ASSERT_EQ(Display(ctrl, &CPlayBase::LeaveDigtalZoom), 0);
    // The picture in the window judges the step.
    static_cast<void>(ctrl.Frame());
    // The stream has moved on by a step, so the old number shows that the window is no longer
    // drawn into.
    EXPECT_EQ(second.ShownNumber(), 25);
}

TEST_F(Windows, AStreamPlaysWithoutAWindowAndTakesSeveralUntilItsStop)
{
    ASSERT_EQ(ctrl.SetPlayHandle(0, false), 0);
    // The step reports 25, the number still to be seen, although the playing time in the next
    // check has reached picture 26.
    EXPECT_EQ(viewer.Step(), 25);
    EXPECT_EQ(ctrl.GetCurPlaySysTime(), recording.TimeOf(26));

    ASSERT_EQ(ctrl.StartPlayHandle(viewer.window.Id()), 0);
    ASSERT_EQ(ctrl.StartPlayHandle(second.Id()), 0);
    EXPECT_EQ(viewer.Step(), 27);
    EXPECT_EQ(second.ShownNumber(), 27);

    // Both windows keep 27 after the new start, so windows given by StartPlayHandle don't carry
    // over to it.
    viewer.param.window = kNoWindow;
    ShowFrame();
    EXPECT_EQ(ctrl.GetCurPlaySysTime(), recording.TimeOf(25));
    EXPECT_EQ(viewer.window.ShownNumber(), 27);
    EXPECT_EQ(second.ShownNumber(), 27);
}

TEST_F(Windows, ADestroyedWindowGivesOneStatusAndTheOthersGoOn)
{
    const CStderrCapture stderrCapture;
    ASSERT_EQ(ctrl.StartPlayHandle(second.Id()), 0);
    viewer.window.Destroy();
    // Steps without a window must not crash; their codes are not the point.
    static_cast<void>(ctrl.Frame());
    // Two steps take the stream from 25 to 27. Both meet the destroyed window, yet the list of
    // statuses below must hold exactly one.
    static_cast<void>(ctrl.Frame());
    EXPECT_EQ(second.ShownNumber(), 27);
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_EXCEPTION));
    EXPECT_THAT(viewer.Statuses(QV_STATUS_DECODE_EXCEPTION),
                testing::ElementsAre(testing::Field(&CViewer::Status::code, kErrorWindow)));

    // viewer.param still names the destroyed window, so this start has to fail and leave nothing
    // playing.
    EXPECT_EQ(viewer.Start(), kErrorWindow);
    EXPECT_FALSE(ctrl.GetPlayStatus());
    EXPECT_EQ(stderrCapture.Text(), "");
}

TEST_F(Windows, WithoutADisplayOnlyAStartWithAWindowFails)
{
    // The fixture started it; the test is about the starts that follow.
    static_cast<void>(ctrl.StopPlay());
    const CStderrCapture stderrCapture;
    const CScopedVariable display("DISPLAY", std::nullopt);
    // This start fails because viewer.param has a window. The next one has none, needs no display
    // and reaches picture 25.
    EXPECT_EQ(viewer.Start(), kErrorDisplay);

    viewer.param.window = kNoWindow;
    ShowFrame();
    EXPECT_EQ(ctrl.GetCurPlaySysTime(), recording.TimeOf(25));
    EXPECT_EQ(stderrCapture.Text(), "");
}

TEST(Display, OneWithoutSharedMemoryServesAndItsEndGivesAStatus)
{
    CChildProcess server({"Xvfb", "-displayfd", "1", "-extension", "MIT-SHM", "-nolisten", "tcp", "-noreset"});
    // With -displayfd 1 the server picks a free display and writes its number and a newline to its
    // output once it is ready, so the newline is the sign to go on.
    ASSERT_TRUE(WaitUntil([&] { return server.Output().ends_with('\n'); }));
    // std::stoi stops at the newline, so an output of 7 and a newline becomes ":7". The variable
    // has to be set before the viewer with its window is made.
    const CScopedVariable display("DISPLAY", ':' + std::to_string(std::stoi(server.Output())));
    const CRecording recording;
    CViewer viewer;
    viewer.StartPaused();
    viewer.Feed(recording.Whole());
    EXPECT_EQ(viewer.Step(), 0);

    server.Signal(SIGTERM);
    // The server must have ended before the next step, or that step could still succeed.
    ASSERT_TRUE(server.Wait());
    viewer.Step();
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_EXCEPTION));
    EXPECT_EQ(viewer.Statuses(QV_STATUS_DECODE_EXCEPTION)[0].code, kErrorDisplay);
    // The time of picture 1 shows that the step went on in the stream although its display was
    // lost.
    EXPECT_EQ(viewer.ctrl.GetCurPlaySysTime(), recording.TimeOf(1));
}

} // namespace
} // namespace Test
