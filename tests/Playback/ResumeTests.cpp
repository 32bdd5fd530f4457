// Every way back to play from a held source: the source may refuse to go on, for a while or for good.

#include "Playback/PlaybackTest.h"
#include "quorvid/sdk/vantor.h"

#include <functional>
#include <string>
#include <vector>

namespace Test
{
namespace
{

const ClipRecipe kHeavyClip{.frames = 200, .paddedFrameSize = 5000};

constexpr int kGroup = 2;
/// The device's code for a resume that it refuses, and what the host is told of it.
constexpr int kRefusal = 7;
constexpr int kToldRefusal = QV_ERR_BASE + (QV_MODULE_DEVICE << 16) + kRefusal;
constexpr int kFewRefusals = 3;
constexpr int kEndlessRefusals = -1; // Every call.

using Action = std::function<int(CPlayback&)>;

/// A hold, and the way out of it that asks the source to go on.
struct WayBack
{
    const char* name; ///< As a test's name.
    bool pooled;
    Action hold;
    Action leave;
};

int Pause(CPlayback& playback)
{
    return QV_Pause(playback.Handle(), 1);
}

int HostsResume(CPlayback& playback)
{
    return QV_Pause(playback.Handle(), 0);
}

int StepForward(CPlayback& playback)
{
    return QV_Frame(playback.Handle(), 0);
}

int LeaveSteps(CPlayback& playback)
{
    return QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE);
}

int StepAndLeave(CPlayback& playback)
{
    const int stepped = StepForward(playback);
    return stepped != QV_OK ? stepped : LeaveSteps(playback);
}

int PauseGroup(CPlayback& playback)
{
    const int joined = QV_AddToSyncGroup(playback.Handle(), kGroup);
    return joined != QV_OK ? joined : QV_Sync_Pause(kGroup, 1);
}

int ResumeGroup(CPlayback& /*playback*/)
{
    return QV_Sync_Pause(kGroup, 0);
}

/// A turn into the direction of play, which ends the hold.
int TurnForward(CPlayback& playback)
{
    return QV_ReversePlay(playback.Handle(), 0);
}

int DragTo(CPlayback& playback, int dragging)
{
    GetPictureParamV20 request{.iDatatype = QV_FETCH_AND_SHOW,
                               .iLoginID = playback.host.LoginId(),
                               .dwChannel = 1,
                               .dwIntervalTime = QV_DRAG_BY_PICTURES,
                               .iDrag = dragging};
    SetText(request.pSeekTime, TimeText(1));
    SetText(request.begin_time, TimeText(0));
    SetText(request.end_time, TimeText(playback.Seconds()));
    return QV_GetPictureDataV20(playback.Handle(), &request, nullptr, 0, nullptr);
}

int PauseAndDrag(CPlayback& playback)
{
    const int paused = Pause(playback);
    return paused != QV_OK ? paused : DragTo(playback, 1);
}

int EndDragAndResume(CPlayback& playback)
{
    const int ended = DragTo(playback, 0);
    return ended != QV_OK ? ended : HostsResume(playback);
}

// Without the pool only the host's pause holds the source: frame mode leaves it to the decoder, and the end of a drag
// takes the stream anew. A step from the host's pause is then the way back, and frame mode ends after it.
const WayBack kWaysBack[] = {
    {"HostsResume", false, Pause, HostsResume},
    {"StepFromAPause", false, Pause, StepAndLeave},
    {"Turn", false, Pause, TurnForward},
    {"HostsResume", true, Pause, HostsResume},
    {"LeavingFrameMode", true, StepForward, LeaveSteps},
    {"Turn", true, Pause, TurnForward},
    {"GroupsResume", true, PauseGroup, ResumeGroup},
    {"EndOfADrag", true, PauseAndDrag, EndDragAndResume},
};

/// A way back against a few refusals or endless ones. Each is a test of its own, since a loaded machine under a
/// sanitizer may take minutes over the many GOPs of one.
struct RefusedWayBack
{
    WayBack way;
    int refusals;
};

std::vector<RefusedWayBack> EveryRefusedWayBack()
{
    std::vector<RefusedWayBack> cases;
    for (const WayBack& way : kWaysBack)
    {
        for (const int refusals : {kFewRefusals, kEndlessRefusals})
        {
            cases.push_back({way, refusals});
        }
    }
    return cases;
}

std::string NameOfRefusedWayBack(const testing::TestParamInfo<RefusedWayBack>& info)
{
    const RefusedWayBack& refused = info.param;
    return std::string(refused.way.name) + (refused.way.pooled ? "WithPool" : "WithoutPool") +
           (refused.refusals == kFewRefusals ? "AFewRefusals" : "EndlessRefusals");
}

void LeaveHoldAgainstRefusals(const WayBack& way, int refusals)
{
    // The flow control holds the source once the pool is full.
    CPlayback playback({}, way.pooled ? kClipOfManyGops : kHeavyClip);
    if (!way.pooled)
    {
        ASSERT_EQ(QV_SetStreamLimitSpeed(playback.Handle(), -1, 0), QV_OK);
    }
    playback.Start();
    ASSERT_EQ(way.hold(playback), QV_OK);
    ASSERT_NO_FATAL_FAILURE(playback.WaitUntilHeld());
    playback.player.Forget();

    playback.host.Device()->FailCall({.name = "LNK_DEV_PlayBackControl_V40",
                                      .code = kRefusal,
                                      .times = refusals,
                                      .firstArgument = std::to_string(LNK_DEV_PLAYRESTART)});
    ASSERT_EQ(way.leave(playback), QV_OK);
    if (refusals == kFewRefusals)
    {
        EXPECT_TRUE(playback.WaitWhilePlayMoves([&] { return playback.player.WaitForDecoded(playback.LastFrame()); }));
        EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_FAILED), 0U);
        return;
    }
    const std::optional<Status> failed = playback.player.WaitFor(QV_STATUS_STREAM_FAILED);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->errorCode, kToldRefusal);
    EXPECT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(playback.player.Count(QV_STATUS_STREAM_FAILED), 1U);
}

using Resume = testing::TestWithParam<RefusedWayBack>;
INSTANTIATE_TEST_SUITE_P(, Resume, testing::ValuesIn(EveryRefusedWayBack()), NameOfRefusedWayBack);

// The host's call answers at once, whatever the source does. A source that goes on after a few refusals plays to the
// end; one that never does is told once, with its code, and what came before it plays out.
TEST_P(Resume, IsAskedAgainAndAFailureIsToldOnceOnEveryWayBackToPlay)
{
    LeaveHoldAgainstRefusals(GetParam().way, GetParam().refusals);
}

} // namespace
} // namespace Test
