// Starts, stops and deletions, also against callbacks and other threads.

#include "Decoder/Framix.h"
#include "Decoder/Viewer.h"
#include "Runtime/Event.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

#include <future>
#include <random>
#include <thread>

namespace Test
{
namespace
{

using namespace FRAMIX;
using namespace std::chrono_literals;
using PlayModule::CPlayCtrl;

// Takes the counts of threads and descriptors with no control playing, then demands them again
// twice: with twenty controls that were set up but not started, and after a played stream was
// stopped.
TEST(Lifecycle, OnlyAPlayingControlHoldsThreadsAndTheDisplay)
{
    const CRecording recording;
    const CWindow window;
    CViewer{}.Start(); // The log and the sanitizers take theirs once.
    // The condition is constant, so this is a plain wait of 50 ms before the baseline is counted.
    ASSERT_TRUE(HoldsFor([] { return true; }, 50ms));

    CViewer viewer;
    const auto held = [] { return std::pair(CountThreads(), CountDescriptors()); };
    const auto idle = held();
    std::vector<CPlayCtrl> others(20);
    for (CPlayCtrl& ctrl : others)
    {
        EXPECT_EQ(Display(ctrl, &CPlayBase::SetDisplayRegionEx, 1, 0, 0, 1, 1, window.Id(), 1), 0);
        EXPECT_EQ(ctrl.AddToSyncGroup(0), 0);
        EXPECT_EQ(ctrl.Pause(true), kErrorNotStarted);
    }
    // The thread count may fall below the baseline, which may have included one that was still
    // ending; the descriptors must match exactly.
    const auto isIdle = [&] { return CountThreads() <= idle.first && CountDescriptors() == idle.second; };
    EXPECT_TRUE(WaitUntil(isIdle));

    viewer.StartAtOnce();
    viewer.Feed(recording.Whole());
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_FIRST_PICTURE));
    // The statuses judge the stop.
    static_cast<void>(viewer.ctrl.StopPlay());
    EXPECT_TRUE(WaitUntil(isIdle));
}

// Picture 3 starts the control anew from inside its own callback, and picture 55 stops it there.
// The new start drops pictures 4 to 24 of the first GOP, and the stop drops 56 to 99 of the second
// feed, which leaves 0 to 3 and 50 to 55.
TEST(Lifecycle, APictureCallbackMayStopAndStartItsStream)
{
    const CRecording recording;
    CViewer viewer;
    viewer.onShown = [&](const DISPLAY_INFO_YUV& info) {
        if (info.llTime == recording.TimeOf(3))
        {
            viewer.StartAtOnce();
            viewer.Feed(recording.Gops(50, 99));
        }
        else if (info.llTime == recording.TimeOf(55))
        {
            // A stop from the decoder's own callback is what is tried here, not its code.
            static_cast<void>(viewer.ctrl.StopPlay());
        }
    };
    viewer.StartAtOnce();
    viewer.Feed(recording.Gops(0, 0));
    EXPECT_TRUE(viewer.window.WaitForNumber(55));
    EXPECT_TRUE(WaitUntil([&] { return !viewer.ctrl.GetPlayStatus(); }));
    EXPECT_EQ(viewer.Played(), Numbers(0, 3) + Numbers(50, 55));
}

// The first status callback is held in `onStatus`. Pictures go on being shown meanwhile, the stop
// returns without waiting for the callback, and DelMessageFromMap does wait for it.
TEST(Lifecycle, AStopDropsWaitingStatesAndOnlyTheEndWaitsForARunningOne)
{
    XRT_Event entered;
    XRT_Event mayReturn;
    CViewer viewer;
    viewer.onStatus = [&](int) {
        entered.Set();
        mayReturn.Wait();
    };
    viewer.StartAtOnce();
    viewer.Feed(CRecording().Whole());
    entered.Wait();
    EXPECT_TRUE(WaitUntil([&] { return viewer.LastShown() > 0; }));
    // The statuses judge the stop.
    static_cast<void>(viewer.ctrl.StopPlay());

    // Runs on a thread of its own, since it must block until `mayReturn` is set; the timeout below
    // shows that it does.
    const std::future<void> end = std::async(std::launch::async, [&] { viewer.ctrl.DelMessageFromMap(); });
    EXPECT_EQ(end.wait_for(100ms), std::future_status::timeout);
    mayReturn.Set();
    end.wait();
    // CViewer stores a status after `onStatus` returns, so the held one is still recorded, while
    // those that waited behind it went with the stop.
    EXPECT_THAT(viewer.StatusOrder(), testing::ElementsAre(QV_STATUS_DECODE_STARTED));
}

TEST(Lifecycle, TheEndOfDeviceTypeOneIsPolled)
{
    CViewer viewer;
    viewer.param.deviceType = 1;
    viewer.StartAtOnce();
    viewer.Feed(CRecording({.bFrames = 2, .sound = Sound::Aac}).Whole());
    viewer.End();
    // For this device type no finished status is raised, so the remaining buffer reaching 0 is
    // what tells the end.
    EXPECT_TRUE(WaitUntil([&] { return viewer.ctrl.GetRemainBuffer() == 0; }));
    EXPECT_TRUE(viewer.Holds(99));
    EXPECT_EQ(viewer.Count(QV_STATUS_DECODE_FINISHED), 0);
}

// The poll that ends such a stream waits for the states of the pictures that were played: here for the first
// picture's, which hold those after it, until the stop drops those.
TEST(Lifecycle, ThePlayOutCountsTheStatesOfWhatWasPlayed)
{
    XRT_Event mayReturn;
    CViewer viewer;
    viewer.param.deviceType = 1;
    viewer.onStatus = [&](int status) {
        if (status == QV_STATUS_FIRST_PICTURE)
        {
            mayReturn.Wait();
        }
    };
    viewer.StartAtOnce();
    viewer.Feed(CRecording().Whole());
    viewer.End();
    std::optional<uint64_t> states;
    // Has no value until the stream is played out; the value is then the mark that HasRaisedStates
    // is asked about.
    ASSERT_TRUE(WaitUntil([&] { return (states = viewer.ctrl.GetPlayedOutStates()).has_value(); }));
    EXPECT_TRUE(viewer.Holds(99));
    EXPECT_FALSE(viewer.ctrl.HasRaisedStates(*states));

    static_cast<void>(viewer.ctrl.StopPlay());
    // The stop drops the waiting states but not the one whose callback is running, so the answer
    // stays false until that one returns.
    EXPECT_FALSE(viewer.ctrl.HasRaisedStates(*states));
    mayReturn.Set();
    EXPECT_TRUE(WaitUntil([&] { return viewer.ctrl.HasRaisedStates(*states); }));
}

TEST(Lifecycle, ControlsStopsAndDeletionMayRaceInputAndCallbacks)
{
    const Bytes stream = CRecording({.bFrames = 2, .sound = Sound::ALaw}).Whole();
    const CWindow second;
    for (unsigned round = 0; round < 6; ++round)
    {
        CViewer viewer;
        CPlayCtrl& ctrl = viewer.ctrl;
        viewer.param.decodedBufSize = 0;
        viewer.param.kind = round % 3 == 0 ? StreamKind::Live : StreamKind::Recorded;
        // Calls into the control from its status callback too, so a lock held across the callback
        // could show as a hang.
        viewer.onStatus = [&](int) { ctrl.GetCurPlaySysTime(); };
        // Any of these may be refused while the others run: the test asks only that none hangs or crashes.
        const std::vector<std::function<void(int)>> controls = {
            [&](int) { viewer.Start(); },
            [&](int flag) { static_cast<void>(flag == 0 ? ctrl.StopPlay() : viewer.Start()); },
            [&](int) { ctrl.ClearBuf(0); },
            [&](int flag) { static_cast<void>(ctrl.Pause(flag == 0)); },
            [&](int flag) { static_cast<void>(ctrl.ReversePlay(flag == 0, 0, 2)); },
            [&](int flag) { static_cast<void>(ctrl.SetSpeedTo(7, flag, -1, nullptr)); },
            [&](int) { static_cast<void>(ctrl.SetStretchPlay(kStretchPlayFromCurrent, 0)); },
            [&](int flag) { static_cast<void>(ctrl.SetStretchPlay(kStretchDrag, flag)); },
            [&](int flag) {
                static_cast<void>(ctrl.SetStreamStartTime(kStartAtPicture, kRecordingBeginMs + 1500, flag == 0));
            },
            [&](int flag) { static_cast<void>(flag == 0 ? ctrl.AddToSyncGroup(2) : ctrl.QuitSyncGroup()); },
            [&](int flag) { Display(ctrl, &CPlayBase::SetDisplayRegionEx, 1, 0, 0, 0.5F, 1, second.Id(), flag); },
            [&](int) { static_cast<void>(ctrl.Frame()); },
        };
        const auto feed = [&](const std::stop_token& stop) {
            while (!stop.stop_requested())
            {
                viewer.Feed(stream, 4000);
                viewer.End();
                std::this_thread::sleep_for(1ms);
            }
        };
        const auto control = [&](unsigned seed) {
            // The seed fixes the sequence of 60 calls for a round; what differs between runs is
            // how the threads interleave.
            std::mt19937 random(seed);
            for (int count = 0; count < 60; ++count)
            {
                controls[random() % controls.size()](static_cast<int>(random() % 2));
            }
        };

        ASSERT_EQ(viewer.Start(), 0);
        // Both threads are declared after `viewer` and the lambdas, so they are joined before
        // these are destroyed. The destructor of `feeder` also requests the stop that ends its
        // loop; `other` ends after its 60 calls.
        const std::jthread feeder(feed);
        const std::jthread other(control, round + 100);
        control(round);
        // Deletes while both threads may still be calling; the viewer's destructor then deletes a
        // second time.
        ctrl.DeletePlayStream();
    }
}

TEST(Lifecycle, AControlWithoutItsDecoderIsInNoGroupAndClaimsNoSuccess)
{
    using PlayModule::CPlayCtrl;
    CPlayCtrl deleted;
    {
        CPlayCtrl destroyed;
        ASSERT_EQ(deleted.AddToSyncGroup(1), QV_OK);
        ASSERT_EQ(destroyed.AddToSyncGroup(1), QV_OK);
        // Answers QV_OK, yet the control stays in group 1, as the next check shows.
        ASSERT_EQ(deleted.AddToSyncGroup(2), QV_OK);
        EXPECT_THAT(CPlayCtrl::GetGroupMembers(1), testing::ElementsAre(&deleted, &destroyed));
        // One member leaves by deletion while its object lives on, the other by its destructor at
        // the end of the block; both must be gone from the group.
        deleted.DeletePlayStream();
    }
    EXPECT_THAT(CPlayCtrl::GetGroupMembers(1), testing::IsEmpty());

    EXPECT_EQ(deleted.StartPlay({}), QV_ERR_NO_DECODER);
    EXPECT_EQ(deleted.Frame(), QV_ERR_NO_DECODER);
    EXPECT_FALSE(deleted.OpenRenderPrivateData(1) || deleted.CloseRenderPrivateData(1) || deleted.ThrowBFrame(1));
    EXPECT_TRUE(deleted.SetDisplayBuf(1)) << "which means that it failed";
    EXPECT_EQ(deleted.GetCurPlaySysTime(), -1);
}

TEST(Lifecycle, OnlyAnInjectedRestartIsReportedAndOnlyOnce)
{
    const CTempFolder folder;
    const CScopedVariable variable("QV_TEST_DECODE_RESTART", folder.Path());
    ASSERT_TRUE(FramixInit(0));
    bool restarted = false;
    EXPECT_FALSE(FramixRestart(0, 0, restarted));

    FramixInjectRestart(1);
    // One file named 0 serves both device types: each is told of the restart once, and its second
    // question answers false.
    WriteText(folder.PathOf("0"), "");
    for (const int deviceType : {0, 1})
    {
        EXPECT_TRUE(FramixRestart(deviceType, 0, restarted));
        EXPECT_FALSE(FramixRestart(deviceType, 0, restarted));
    }
    FramixInjectRestart(0);
    FramixUninit();
    EXPECT_FALSE(FramixRestart(0, 0, restarted));
}

} // namespace
} // namespace Test
