/*
 * Plays three recordings of 3000 frames in one sync group and checks that commands to the group
 * reach its members and leave them in step. The fixture starts each player, seeks it to its own
 * second and adds it to the group; the tests then act through the QV_Sync calls. They judge by the
 * frame numbers read from the windows, for pictures that stay or for a lower bound, and by the
 * lists of decoded frames, for running play, where polling can miss a frame. At 25 frames per
 * second, second 80 is frame 2000.
 */
#include "HostSupport/Recording.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>

namespace Test
{
namespace
{

constexpr int kGroup = 2;
constexpr int kRate = 25;
constexpr int kSeconds = 120;

// Answers QV_SPEED_MIN as a defined value should the call fail without writing one; the failure
// itself is reported by the expectation.
int SpeedOf(const CPlayer& player)
{
    int speed = QV_SPEED_MIN;
    EXPECT_EQ(QV_GetPlaySpeed(player.Handle(), &speed), QV_OK);
    return speed;
}

/// Three recordings with GOPs of different lengths, which join the group at different positions.
class SyncGroups : public testing::Test
{
protected:
    void SetUp() override
    {
        int camera = 0;
        for (const int gop : {10, 25, 60})
        {
            // Only the second camera has B-frames, so the group mixes recordings whose stored
            // order is the shown order with one where it is not.
            m_host.AddCamera(++camera, {.bFrames = gop == 25 ? 2 : 0, .gop = gop, .frames = kSeconds * kRate});
            CPlayer& player = m_players.emplace_back(m_host, QV_PLAY_BACK);
            ASSERT_EQ(StartRecording(player, RecordingRequest(m_host, camera, 0, kSeconds)), QV_OK);
            ASSERT_TRUE(player.WaitForMorePictures());
            ASSERT_EQ(Seek(player, camera), QV_OK);
            // Play runs on meanwhile, so this asks for at least frame 25, 50 or 75. Joining before
            // the seek has shown its effect would leave the member's position open.
            ASSERT_TRUE(player.Window().WaitForAtLeast(camera * kRate));
            ASSERT_EQ(QV_AddToSyncGroup(player.Handle(), kGroup), QV_OK);
        }
    }

    static int SeekGroup(int second)
    {
        SeekTimeParam seek{};
        SetText(seek.pBeginTime, TimeText(second));
        return QV_Sync_SeekByTime_V40(kGroup, &seek);
    }

    static int TurnGroup(QVPlayMode mode)
    {
        const ChangeParamV20 change{.iMode = mode};
        return QV_Sync_ChangeModeV20(kGroup, &change);
    }

    // With `dragging` 1 the drag goes on, with 0 it ends at that second and play resumes. The
    // range spans the whole recording either way, and no buffer is passed, as the pictures go to
    // the windows.
    static int DragGroup(int second, int dragging)
    {
        GetPictureParamV20 request{
            .iDatatype = QV_FETCH_AND_SHOW, .dwIntervalTime = QV_DRAG_BY_STREAM, .iDrag = dragging};
        SetText(request.pSeekTime, TimeText(second));
        SetText(request.begin_time, TimeText(0));
        SetText(request.end_time, TimeText(kSeconds));
        return QV_Sync_GetPictureDataV20(kGroup, &request, nullptr, 0, nullptr);
    }

    // Grabs the windows one after another, so the numbers of a running group belong to slightly
    // different moments. Comparing them closely needs a paused group.
    std::vector<int> Shown()
    {
        std::vector<int> numbers;
        std::ranges::transform(m_players, std::back_inserter(numbers),
                               [](CPlayer& player) { return player.Window().ShownNumber(); });
        return numbers;
    }

    // Reads the windows anew at each poll, and the members must meet the condition in the same
    // round, not one now and another later.
    bool AllShow(const std::function<bool(int)>& wanted)
    {
        return WaitUntil([&] { return std::ranges::all_of(Shown(), wanted); });
    }

    bool AllShow(int frame)
    {
        return AllShow([frame](int shown) { return shown == frame; });
    }

    // Waits for the members in turn, which works because a frame decoded before its member's turn
    // counts too. For the same reason a test calls Forget() first where old frames could satisfy
    // it.
    bool AllDecode(int frame)
    {
        return std::ranges::all_of(m_players, [frame](CPlayer& player) { return player.WaitForDecoded(frame); });
    }

    /// Pauses, expects the windows within a frame of each other, and answers the first one's.
    int PauseInStep()
    {
        // The group is still paused on return; a test that wants play to go on has to resume it,
        // turn it or seek and resume.
        EXPECT_EQ(QV_Sync_Pause(kGroup, true), QV_OK);
        const std::vector<int> shown = Shown();
        EXPECT_LE(std::ranges::max(shown) - std::ranges::min(shown), 1) << testing::PrintToString(shown);
        return shown.front();
    }

    void Forget() { std::ranges::for_each(m_players, &CPlayer::Forget); }

    CHost m_host;
    // Declared after the host, so the players are destroyed before it. A deque adds a player
    // without moving those it holds, so references to them stay valid.
    std::deque<CPlayer> m_players;
};

TEST_F(SyncGroups, MembersFollowSeeksSpeedsAndTurnsInStep)
{
    // Those that were started first may have got anywhere by now.
    const int foremost = std::max(std::ranges::max(Shown()), 3 * kRate);
    // One second past the foremost member is a bound that none has reached yet: if the windows
    // show 140, 60 and 80, each must get beyond 165. This shows that the members really play on.
    ASSERT_TRUE(AllShow([foremost](int shown) { return shown > foremost + kRate; }));
    PauseInStep();
    ASSERT_EQ(QV_Sync_Pause(kGroup, false), QV_OK);

    ASSERT_EQ(SeekGroup(80), QV_OK);
    ASSERT_TRUE(AllDecode(80 * kRate + 10));
    // On success this call answers the speed that was set, not QV_OK.
    EXPECT_EQ(QV_Sync_SetSpeed_V20(kGroup, 2, -1, -1), 2);
    ASSERT_TRUE(AllDecode(82 * kRate));
    const int turnedAt = PauseInStep();

    // Empties the lists, so that the first decoded frame below is the first one after the turn.
    Forget();
    // The group is paused here, and the turn alone sets it going again, backward from about frame
    // 2050 to 1900.
    ASSERT_EQ(TurnGroup(QV_PLAY_MODE_BACKWARD), QV_OK);
    ASSERT_TRUE(AllDecode(76 * kRate));
    PauseInStep();
    for (CPlayer& player : m_players)
    {
        const std::vector<int> decoded = player.Decoded();
        // Play goes on with the frame before the one on show: after a pause at 2055 that is 2054,
        // give or take the one frame by which the windows may differ.
        EXPECT_NEAR(decoded.front(), turnedAt - 1, 1);
        // The first number is the larger one here, so this asks for a countdown without a gap or a
        // repeat.
        EXPECT_EQ(decoded, Numbers(decoded.front(), decoded.back()));
        EXPECT_EQ(SpeedOf(player), 2);
    }
}

TEST_F(SyncGroups, APausedGroupSeeksAndStepsEitherWay)
{
    ASSERT_EQ(QV_Sync_Pause(kGroup, true), QV_OK);
    // Once ahead and once back. Second 31 is frame 775, a key frame for the GOP of 25 alone: the
    // others have to decode from 770 and 720 to show the same picture.
    for (const int second : {70, 31})
    {
        ASSERT_EQ(SeekGroup(second), QV_OK);
        ASSERT_TRUE(AllShow(second * kRate));
        // The parentheses make three elements of that value. The picture must also stay, since a
        // paused group that crept on would pass the wait above.
        EXPECT_TRUE(HoldsFor([&] { return Shown() == std::vector(3, second * kRate); }));
    }
    EXPECT_EQ(QV_IsPause(m_players[1].Handle()), 1);

    int frame = 31 * kRate;
    // Goes from 775 up to 778, down to 773 and back to 775. The way down crosses from key frame
    // 775 to 774, the end of the previous GOP of 25.
    for (const int step : {1, 1, 1, -1, -1, -1, -1, -1, 1, 1})
    {
        ASSERT_EQ(QV_Sync_FrameEx(kGroup, step < 0, QV_FRAME_STEP, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
        frame += step;
        ASSERT_TRUE(AllShow(frame)) << frame << ": " << testing::PrintToString(Shown());
    }
    // Frames near here have been decoded already, and without this they could satisfy the wait for
    // frame 765.
    Forget();
    // Leaving frame mode sets the group playing in the direction given, here backward.
    ASSERT_EQ(QV_Sync_FrameEx(kGroup, false, QV_FRAME_LEAVE, QV_FRAME_EXIT_BACKWARD), QV_OK);
    ASSERT_TRUE(AllDecode(frame - 10));
    PauseInStep();

    // The group's resume ends frame mode as well: play goes on, and the host is told so.
    ASSERT_EQ(QV_Sync_FrameEx(kGroup, true, QV_FRAME_STEP, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
    EXPECT_EQ(QV_IsFrame(m_players[1].Handle()), 1);
    ASSERT_EQ(QV_Sync_Pause(kGroup, false), QV_OK);
    for (CPlayer& player : m_players)
    {
        EXPECT_EQ(QV_IsPause(player.Handle()), 0);
        EXPECT_EQ(QV_IsFrame(player.Handle()), 0);
    }
}

TEST_F(SyncGroups, CommandsInARowAreAllCarriedOut)
{
    // No wait between these commands: each one comes while the members may still be busy with the
    // last, and the later seek and the speed must win.
    ASSERT_EQ(SeekGroup(20), QV_OK);
    ASSERT_EQ(SeekGroup(100), QV_OK);
    ASSERT_EQ(QV_Sync_SetSpeed_V20(kGroup, 3, -1, -1), 3);
    ASSERT_EQ(QV_Sync_Pause(kGroup, true), QV_OK);
    ASSERT_EQ(QV_Sync_Pause(kGroup, false), QV_OK);
    ASSERT_TRUE(AllDecode(100 * kRate));

    // The group already plays forward, so this must change nothing: a restart would show as
    // repeated frames in the lists below.
    ASSERT_EQ(TurnGroup(QV_PLAY_MODE_FORWARD), QV_OK);
    for (CPlayer& player : m_players)
    {
        ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
        EXPECT_EQ(SpeedOf(player), 3);
        const std::vector<int> decoded = player.Decoded();
        // From the first 2500 to 2999 nothing may be missing or repeated. Had 2500 not come, the
        // left side would be empty and the comparison would fail.
        EXPECT_EQ(std::vector(std::ranges::find(decoded, 100 * kRate), decoded.end()),
                  Numbers(100 * kRate, kSeconds * kRate - 1));
    }
}

TEST_F(SyncGroups, AMemberThatRefusesGoesOnAndMayLeaveFromItsStatus)
{
    CPlayer& leaver = m_players[0];
    // Stays -1 until the status has come; it is atomic because the handler writes it while the
    // test polls.
    std::atomic<int> quit = -1;
    leaver.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_SYNC_MODE_FAILED)
        {
            quit = QV_QuitSyncGroup(leaver.Handle()) + QV_StopPlayBack(leaver.Handle());
        }
    });
    ASSERT_EQ(SeekGroup(115), QV_OK);
    ASSERT_TRUE(AllDecode(115 * kRate));
    const SeekTimeParam noTime{};
    // The group call answers QV_OK though the members cannot seek to it. Their refusal comes as a
    // status with its error code, which is checked below.
    ASSERT_EQ(QV_Sync_SeekByTime_V40(kGroup, &noTime), QV_OK);
    ASSERT_EQ(TurnGroup(static_cast<QVPlayMode>(7)), QV_OK);

    CPlayer& stayer = m_players[1];
    ASSERT_TRUE(stayer.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(stayer.WaitFor(QV_STATUS_SYNC_SEEK_FAILED)->errorCode, QV_ERR_PARAMS);
    const std::vector<int> decoded = stayer.Decoded();
    // The refused seek and turn must not have disturbed play: the 125 frames from 2875 to the end
    // come once and in order.
    EXPECT_EQ(std::vector(std::ranges::find(decoded, 115 * kRate), decoded.end()),
              Numbers(115 * kRate, kSeconds * kRate - 1));
    EXPECT_TRUE(WaitUntil([&] { return quit == QV_OK; }));
    // The handler refers to the local `quit`, while the player lives until the fixture is torn
    // down.
    leaver.OnStatus({});
}

TEST_F(SyncGroups, TheOthersPlayOnWhenAMemberStopsIsDestroyedOrFallsSilent)
{
    // Slow connects let the stop and the destruction below fall while members may still be
    // connecting after a seek.
    m_host.Device()->DelayConnects(std::chrono::milliseconds(200));
    ASSERT_EQ(SeekGroup(10), QV_OK);
    EXPECT_EQ(QV_StopPlayBack(m_players[0].Handle()), QV_OK);
    EXPECT_EQ(QV_IsInSyncGroup(m_players[0].Handle()), 0);
    ASSERT_EQ(SeekGroup(50), QV_OK);
    EXPECT_EQ(m_players[1].Destroy(), QV_OK);
    ASSERT_TRUE(m_players[2].WaitForDecoded(51 * kRate));

    // Once the one member has all of its data, only the newcomer's device falls silent.
    m_players[2].Forget();
    ASSERT_EQ(SeekGroup(60), QV_OK);
    ASSERT_TRUE(m_players[2].WaitFor(QV_STATUS_STREAM_FINISHED));
    m_host.Device()->FallSilent(10);
    ASSERT_EQ(StartRecording(m_players[0], RecordingRequest(m_host, 1, 60, kSeconds)), QV_OK);
    // A player that is not playing yet is refused, so joining is tried again until it succeeds.
    ASSERT_TRUE(WaitUntil([&] { return QV_AddToSyncGroup(m_players[0].Handle(), kGroup) == QV_OK; }));
    // The group first waits for the silent member, then goes on without its data; the member that
    // has everything must report both.
    EXPECT_TRUE(m_players[2].WaitFor(QV_STATUS_SYNC_WAITING));
    EXPECT_TRUE(m_players[2].WaitFor(QV_STATUS_SYNC_RESUMED));
    EXPECT_TRUE(m_players[2].WaitForMorePictures(kRate));
}

TEST_F(SyncGroups, AGroupIsDraggedAndPlaysOnInStep)
{
    const StartPictureParam session{.iTransMode = QV_PICTURE_DEVICE};
    for (CPlayer& player : m_players)
    {
        ASSERT_EQ(QV_StartPicture(player.Handle(), 0, &session), QV_OK);
    }
    for (const int second : {90, 12, 60})
    {
        // The drags follow each other without a wait; what counts is that the windows end on the
        // last one, frame 1500.
        ASSERT_EQ(DragGroup(second, 1), QV_OK);
    }
    ASSERT_TRUE(AllShow(60 * kRate));
    ASSERT_EQ(DragGroup(60, 0), QV_OK);
    ASSERT_TRUE(AllDecode(60 * kRate + 10));
    PauseInStep();
}

TEST_F(SyncGroups, JoiningIsCheckedAndMayTakeOverTheGroupsPace)
{
    EXPECT_EQ(QV_Sync_SetSpeed_V20(kGroup, 1, -1, -2), QV_ERR_PARAMS);
    EXPECT_EQ(QV_Sync_SetSpeed_V20(kGroup, 1, -1, -1), 1);
    ASSERT_EQ(QV_Sync_Pause(kGroup, true), QV_OK);
    // The members fetch into no buffer of the host's; any other type is theirs to answer.
    const GetPictureParamV20 thumbnail{.iDatatype = QV_FETCH_ONLY};
    EXPECT_EQ(QV_Sync_GetPictureDataV20(kGroup, &thumbnail, nullptr, 0, nullptr), QV_ERR_PARAMS);
    const GetPictureParamV20 otherType{.iDatatype = QV_FETCH_AND_SHOW + 1, .iDrag = 1};
    EXPECT_EQ(QV_Sync_GetPictureDataV20(kGroup, &otherType, nullptr, 0, nullptr), QV_OK);
    // Made without QV_PLAY_BACK, this player cannot join. The temporary lives until the call has
    // returned, so its handle is valid in it.
    EXPECT_EQ(QV_AddToSyncGroup(CPlayer(m_host).Handle(), kGroup), QV_ERR_UNSUPPORTED);

    CPlayer late(m_host, QV_PLAY_BACK);
    EXPECT_EQ(QV_AddToSyncGroup(late.Handle(), kGroup), QV_ERR_NOT_PLAYING);
    ASSERT_EQ(StartRecording(late, RecordingRequest(m_host, 1, 0, kSeconds)), QV_OK);
    ASSERT_TRUE(late.WaitFor(QV_STATUS_FIRST_PICTURE));
    // The valid numbers end one below QV_SYNC_GROUPS.
    EXPECT_EQ(QV_AddToSyncGroup(late.Handle(), QV_SYNC_GROUPS), QV_ERR_PARAMS);
    EXPECT_EQ(QV_GetSupplementaryTimeZone(late.Handle(), nullptr), QV_ERR_PARAMS);
    ASSERT_EQ(QV_AddToSyncGroupEx(late.Handle(), kGroup, true), QV_OK);
    // The newcomer now has the speed of 1 and the pause that were set for the group before it
    // came.
    EXPECT_EQ(SpeedOf(late), 1);
    EXPECT_EQ(QV_IsPause(late.Handle()), 1);

    EXPECT_EQ(QV_AddToSyncGroup(late.Handle(), 0), QV_OK);
    // Resumes kGroup, and the late player must play on after it although it was added to group 0
    // in between.
    ASSERT_EQ(QV_Sync_Pause(kGroup, false), QV_OK);
    EXPECT_TRUE(late.WaitForMorePictures());
}

// A group that is none has nothing to step, and the step refuses it as the pause does. A group of none is one still.
TEST(SyncGroupIndex, AStepOfAGroupThatIsNoneIsRefusedAsItsPauseIs)
{
    CHost host;
    for (const int group : {-1, QV_SYNC_GROUPS, 1000})
    {
        // The code itself is left open; the steps below must merely give the same one.
        const int refusal = QV_Sync_Pause(group, false);
        EXPECT_NE(refusal, QV_OK) << group;
        for (const int state : {QV_FRAME_STEP, QV_FRAME_LEAVE})
        {
            EXPECT_EQ(QV_Sync_FrameEx(group, false, state, QV_FRAME_EXIT_AS_BEFORE), refusal) << group << ' ' << state;
        }
    }
    EXPECT_EQ(QV_Sync_FrameEx(kGroup, true, QV_FRAME_STEP, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
}

} // namespace
} // namespace Test
