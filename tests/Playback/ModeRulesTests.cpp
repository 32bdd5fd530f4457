/*
 * Puts mode states and events through JudgeMode and checks the next state and the actions that it
 * returns. Tables of rows start from a few shared states, from which With derives further ones,
 * and ExpectRows judges them one by one. Where calls follow each other, the test passes the state
 * from one result into the next call. CHold keeps such a state itself, and its test moves that
 * state while a change is being checked. The last table asks AnswersPaused what a host is told.
 */
#include "PlayerCore/Hold/Hold.h"

#include <gmock/gmock.h>

#include <ostream>
#include <span>
#include <vector>

namespace QuorvidPluginManager
{

// A failing row names the fields.
void PrintTo(const ModeState& s, std::ostream* os)
{
    *os << "{pause " << s.m_PauseStatus << ", frame " << s.m_bFrameMode << ", replay " << s.m_bFrameBackReplay
        << ", speed before " << s.m_bFrameBeforeSpeed << ", reverse before " << s.m_bFrameBeforeReverseStatus
        << ", host reverse " << s.m_bReverseStatus << ", decoder reverse " << s.m_bPlayReverseStatus
        << ", source reverse " << s.m_bStreamReverse << ", source paused " << s.m_bStreamPause << ", group speed "
        << s.m_bSyncGroupSpeed << "}";
}

// gtest finds PrintTo through the namespace of its argument's type, so the printers stand outside
// the unnamed namespace below, where that lookup would pass them over.
void PrintTo(const ModeActions& a, std::ostream* os)
{
    *os << "{reverse " << a.reverse << ", turns decoder " << a.turnsDecoder << ", leaves steps " << a.leavesSteps
        << ", ends hold " << a.endsHold << ", speed before " << a.speedBefore << ", speed change " << a.speedChange
        << ", happened " << a.happened << ", by replay " << a.byReplay << "}";
}

namespace
{

using Kind = ModeEventKind;

constexpr int kFast = 4;

// One judgement: the state and event that go in, and the state and actions that must come out.
// Actions are compared whole, so a field that a row leaves out is expected at its default, and an
// unexpected action beside the named ones fails the row.
struct Row
{
    const char* what;
    ModeState before;
    ModeEvent event;
    ModeStep after;
};

// Takes the state by value, so a change made here stays out of the shared constants.
ModeState With(ModeState state, const std::function<void(ModeState&)>& change)
{
    change(state);
    return state;
}

void ExpectRows(std::span<const Row> rows)
{
    for (const Row& row : rows)
    {
        const ModeStep step = JudgeMode(row.before, row.event);
        EXPECT_EQ(step.state, row.after.state) << row.what;
        EXPECT_EQ(step.actions, row.after.actions) << row.what;
    }
}

// The states from which the host acts: playing and paused, forward and backward, and stepping after a step with the
// play or against it, which turns the decoder but not the host's direction.
const ModeState kForward;
const ModeState kBackward{.m_bReverseStatus = true, .m_bPlayReverseStatus = true, .m_bStreamReverse = true};
// These constants are initialised from top to bottom, so one that derives from another has to
// stand below it.
const ModeState kPausedForward = With(kForward, [](ModeState& s) { s.m_PauseStatus = true; });
const ModeState kPausedBackward = With(kBackward, [](ModeState& s) { s.m_PauseStatus = true; });
const ModeState kSteppedForward = With(kForward, [](ModeState& s) { s.m_bFrameBeforeSpeed = kFast; });
// The decoder has stepped forward while the host and the source still point backward. The kept
// direction is backward too, as the host's was when the steps began.
const ModeState kSteppedAgainstBackward = With(kBackward, [](ModeState& s) {
    s.m_bFrameBeforeSpeed = kFast;
    s.m_bFrameBeforeReverseStatus = true;
    s.m_bPlayReverseStatus = false;
});
const ModeState kSteppedAgainstForward = With(kSteppedForward, [](ModeState& s) { s.m_bPlayReverseStatus = true; });
/// What the steps kept from before them is spent.
ModeState Forgotten(ModeState state)
{
    state.m_bFrameBeforeSpeed = 0;
    state.m_bFrameBeforeReverseStatus = false;
    return state;
}
/// A member of a sync group keeps its pause and frame mode for the host's queries.
const ModeState kGroupStepping = With(kSteppedForward, [](ModeState& s) {
    s.m_PauseStatus = true;
    s.m_bFrameMode = true;
    s.m_bSyncGroupSpeed = 2;
});

// A turn compares the asked direction with the host's m_bReverseStatus, not with the way the
// decoder runs. After a step forward in backward play the decoder already runs forward, yet a turn
// forward still counts as one and leaves the steps. While stepping, the state comes back unchanged
// and the action leavesSteps stands for the turn.
TEST(ModeRules, ATurnIsJudgedAgainstTheHostsDirection)
{
    const ModeEvent toForward{.kind = Kind::Turn};
    const ModeEvent toBackward{.kind = Kind::Turn, .reverse = true};
    const ModeEvent steppingToForward{.kind = Kind::Turn, .stepping = true};
    const ModeEvent steppingToBackward{.kind = Kind::Turn, .reverse = true, .stepping = true};
    const ModeActions none;
    const ModeActions turnsForward{.turnsDecoder = true};
    const ModeActions turnsBackward{.reverse = true, .turnsDecoder = true};
    // Moves the host's direction alone. A turn changes this field at once, while the decoder's
    // keeps its value until an event of its own, such as DecoderTurned, reports the change.
    const auto asking = [](ModeState state, bool reverse) {
        state.m_bReverseStatus = reverse;
        return state;
    };
    // The action reverse repeats the asked direction even where nothing turns, as in the paused
    // backward row. In the last row the decoder already runs the way that the host now asks for,
    // so the result is endsHold instead of turnsDecoder.
    const Row rows[] = {
        {"playing forward, within its direction", kForward, toForward, {kForward, none}},
        {"playing forward, a turn", kForward, toBackward, {asking(kForward, true), turnsBackward}},
        {"playing backward, a turn", kBackward, toForward, {asking(kBackward, false), turnsForward}},
        {"paused forward, a turn", kPausedForward, toBackward, {asking(kPausedForward, true), turnsBackward}},
        {"paused backward, within its direction", kPausedBackward, toBackward, {kPausedBackward, {.reverse = true}}},
        {"stepping with forward play, within its direction",
         kSteppedForward,
         steppingToForward,
         {kSteppedForward, none}},
        {"stepping with forward play, a turn",
         kSteppedForward,
         steppingToBackward,
         {kSteppedForward, {.reverse = true, .leavesSteps = true}}},
        {"after a step forward in backward play, a turn forward",
         kSteppedAgainstBackward,
         steppingToForward,
         {kSteppedAgainstBackward, {.leavesSteps = true}}},
        {"after a step back in forward play, a turn backward",
         kSteppedAgainstForward,
         steppingToBackward,
         {kSteppedAgainstForward, {.reverse = true, .leavesSteps = true}}},
        {"after a step forward in backward play, backward again",
         kSteppedAgainstBackward,
         steppingToBackward,
         {kSteppedAgainstBackward, {.reverse = true}}},
        {"a decoder that runs the host's old way outside frame mode",
         asking(kForward, true),
         toForward,
         {kForward, {.endsHold = true}}},
    };
    ExpectRows(rows);
}

// An entering step stores the speed it is given and the host's direction; leaving hands the speed
// back in speedBefore and clears both. Whether leaving turns the decoder depends on where it runs:
// after a step forward in backward play, AsBefore must go backward and asks for a turn, while
// Forward finds the decoder there already and asks for none.
TEST(ModeRules, StepsKeepWhatTheyLeaveAndLeavingGoesBackToIt)
{
    // These exits find the decoder in frame mode. The later row without stepping clears
    // m_bFrameMode and leaves the pause and the kept speed as they were.
    const auto leave = [](StepExit exit) {
        return ModeEvent{.kind = Kind::LeaveSteps, .external = true, .stepping = true, .exitMode = exit};
    };
    const ModeState inGroupBackward = With(kBackward, [](ModeState& s) { s.m_bSyncGroupSpeed = 2; });
    // FrameBackEnds reports happened when m_bFrameBackReplay was set and clears it; an end without
    // a beginning changes nothing and reports nothing.
    const Row rows[] = {
        {"a first step from forward play",
         kForward,
         {.kind = Kind::Step, .enters = true, .speed = kFast},
         {kSteppedForward, {}}},
        {"a first step from backward play",
         kPausedBackward,
         {.kind = Kind::Step, .enters = true, .speed = -1},
         {With(kPausedBackward,
               [](ModeState& s) {
                   s.m_bFrameBeforeSpeed = -1;
                   // Taken from the host's direction in kPausedBackward; the event itself does not
                   // set reverse.
                   s.m_bFrameBeforeReverseStatus = true;
               }),
          {}}},
        {"the host's step outside a group", kForward, {.kind = Kind::Step, .external = true}, {kForward, {}}},
        {"the host's step in a group",
         inGroupBackward,
         {.kind = Kind::Step, .external = true, .inGroup = true},
         {With(inGroupBackward,
               [](ModeState& s) {
                   // Outside a group, in the row above, the host's step leaves the state alone. In
                   // a group it raises both flags, so leaving the steps has to clear both again.
                   s.m_PauseStatus = true;
                   s.m_bFrameMode = true;
               }),
          {}}},
        {"a step whose exit names a direction",
         kForward,
         {.kind = Kind::Step, .external = true, .exitMode = StepExit::Backward},
         {With(kForward, [](ModeState& s) { s.m_bReverseStatus = true; }), {}}},
        {"leaving as before, after a step against backward play",
         kSteppedAgainstBackward,
         leave(StepExit::AsBefore),
         {Forgotten(kSteppedAgainstBackward), {.reverse = true, .turnsDecoder = true, .speedBefore = kFast}}},
        {"leaving forward, after a step against backward play",
         kSteppedAgainstBackward,
         leave(StepExit::Forward),
         {Forgotten(With(kSteppedAgainstBackward, [](ModeState& s) { s.m_bReverseStatus = false; })),
          {.speedBefore = kFast}}},
        {"leaving backward from forward steps",
         kSteppedForward,
         leave(StepExit::Backward),
         {With(kForward, [](ModeState& s) { s.m_bReverseStatus = true; }),
          {.reverse = true, .turnsDecoder = true, .speedBefore = kFast}}},
        {"a group member leaves its steps",
         kGroupStepping,
         leave(StepExit::AsBefore),
         {Forgotten(With(kGroupStepping,
                         [](ModeState& s) {
                             s.m_PauseStatus = false;
                             s.m_bFrameMode = false;
                         })),
          {.speedBefore = kFast}}},
        {"the host leaves frame mode that the decoder is not in",
         kGroupStepping,
         {.kind = Kind::LeaveSteps, .external = true},
         {With(kGroupStepping, [](ModeState& s) { s.m_bFrameMode = false; }), {}}},
        {"what the steps kept is spent",
         kGroupStepping,
         {.kind = Kind::StepsForgotten},
         {With(kGroupStepping, [](ModeState& s) { s.m_bFrameBeforeSpeed = 0; }), {}}},
        {"backward steps through the instant buffer",
         kForward,
         {.kind = Kind::FrameBackBegins, .speed = kFast},
         {With(kSteppedForward, [](ModeState& s) { s.m_bFrameBackReplay = true; }), {}}},
        {"and their end",
         With(kForward, [](ModeState& s) { s.m_bFrameBackReplay = true; }),
         {.kind = Kind::FrameBackEnds},
         {kForward, {.happened = true}}},
        {"an end without them", kForward, {.kind = Kind::FrameBackEnds}, {kForward, {}}},
    };
    ExpectRows(rows);
}

// speedChange is the new speed less the stored m_bSyncGroupSpeed: from 2 to -3 it is -5. Joining
// with a speed of 3 stores that pace, and leaving the group sets it to 0.
TEST(ModeRules, PausesSpeedsAndTheGroupsCommands)
{
    // On joining, on decides the pause, so a paused member that joins without it comes out
    // playing. TurnEndsHold clears the pause outside a group and keeps it inside one; with
    // stepping set, the kept speed is spent in both cases.
    const Row rows[] = {
        {"the host pauses forward play", kForward, {.kind = Kind::Pause, .on = true}, {kPausedForward, {}}},
        {"and plays on backward", kPausedBackward, {.kind = Kind::Pause}, {kBackward, {}}},
        {"a group's resume ends a member's steps",
         kGroupStepping,
         {.kind = Kind::Pause},
         {With(kGroupStepping,
               [](ModeState& s) {
                   // A resume clears frame mode with the pause but does not spend what the steps
                   // kept: kFast is still there afterwards.
                   s.m_PauseStatus = false;
                   s.m_bFrameMode = false;
               }),
          {}}},
        {"the source is held",
         kBackward,
         {.kind = Kind::SourceHeld, .on = true},
         {With(kBackward, [](ModeState& s) { s.m_bStreamPause = true; }), {}}},
        {"a speed",
         kGroupStepping,
         {.kind = Kind::SpeedSet, .speed = -3},
         {With(kGroupStepping, [](ModeState& s) { s.m_bSyncGroupSpeed = -3; }), {.speedChange = -5}}},
        {"a member takes over a paused group's pace",
         kForward,
         {.kind = Kind::JoinsGroup, .on = true, .enters = true, .speed = 3},
         {With(kPausedForward, [](ModeState& s) { s.m_bSyncGroupSpeed = 3; }), {}}},
        {"one that could not be held", kPausedForward, {.kind = Kind::JoinsGroup, .enters = true}, {kForward, {}}},
        {"one that takes over the steps",
         kForward,
         {.kind = Kind::JoinsGroup, .reverse = true, .on = true, .enters = true, .stepping = true},
         {With(kPausedForward,
               [](ModeState& s) {
                   // The event's reverse goes into the kept direction, not into the host's own,
                   // which stays forward.
                   s.m_bFrameMode = true;
                   s.m_bFrameBeforeReverseStatus = true;
               }),
          {}}},
        {"a member leaves its group",
         kGroupStepping,
         {.kind = Kind::LeavesGroup},
         {With(kSteppedForward, [](ModeState& s) { s.m_bSyncGroupSpeed = 0; }), {}}},
        {"the host's direction ends the hold",
         kGroupStepping,
         {.kind = Kind::HostDirection, .reverse = true},
         {With(kSteppedForward,
               [](ModeState& s) {
                   // Building on kSteppedForward means that the pause and frame mode are expected
                   // to be gone; the group speed is put back because that base state lacks it.
                   s.m_bReverseStatus = true;
                   s.m_bSyncGroupSpeed = 2;
               }),
          {}}},
        {"a turn ends the hold outside a group", kPausedBackward, {.kind = Kind::TurnEndsHold}, {kBackward, {}}},
        {"but not in one", kGroupStepping, {.kind = Kind::TurnEndsHold, .inGroup = true}, {kGroupStepping, {}}},
        {"a turn that ends the steps goes back to their speed",
         kSteppedAgainstBackward,
         {.kind = Kind::TurnEndsHold, .stepping = true},
         {Forgotten(kSteppedAgainstBackward), {.speedBefore = kFast}}},
        {"and in a group keeps the hold for the group's queries",
         kGroupStepping,
         {.kind = Kind::TurnEndsHold, .inGroup = true, .stepping = true},
         {Forgotten(kGroupStepping), {.speedBefore = kFast}}},
    };
    ExpectRows(rows);
}

// The directions move by separate events: Start sets the host's, DecoderStarted and DecoderTurned
// the decoder's, SourceTurned the source's. A decoder that starts against its former direction, or
// in another window, ends a pause; one that starts the same way keeps it. Of the two that end it,
// the changed direction alone reports happened.
TEST(ModeRules, StartsAndStopsMoveTheDirectionsAndTheHold)
{
    const Row rows[] = {
        {"a start backward",
         kForward,
         {.kind = Kind::Start, .reverse = true},
         {With(kForward, [](ModeState& s) { s.m_bReverseStatus = true; }), {}}},
        {"a decoder that starts the other way",
         kPausedForward,
         {.kind = Kind::DecoderStarted, .reverse = true},
         {With(kForward, [](ModeState& s) { s.m_bPlayReverseStatus = true; }), {.happened = true}}},
        {"one that starts the same way", kPausedForward, {.kind = Kind::DecoderStarted}, {kPausedForward, {}}},
        {"one that starts in another window",
         kPausedForward,
         {.kind = Kind::DecoderStarted, .on = true},
         {kForward, {}}},
        {"the decoder turns",
         kForward,
         {.kind = Kind::DecoderTurned, .reverse = true},
         {With(kForward, [](ModeState& s) { s.m_bPlayReverseStatus = true; }), {}}},
        {"the source turns",
         kBackward,
         {.kind = Kind::SourceTurned},
         {With(kBackward, [](ModeState& s) { s.m_bStreamReverse = false; }), {}}},
        {"the decoder stops",
         kBackward,
         {.kind = Kind::Stop},
         {With(kBackward,
               [](ModeState& s) {
                   // The source's direction stays backward after a stop; Reset is what returns a
                   // state to kForward as a whole.
                   s.m_bReverseStatus = false;
                   s.m_bPlayReverseStatus = false;
               }),
          {}}},
        {"the playback closes",
         With(kGroupStepping, [](ModeState& s) { s.m_bStreamReverse = true; }),
         {.kind = Kind::Reset},
         {kForward, {}}},
    };
    ExpectRows(rows);
}

// A seek or a step in a hold happens under it: neither lets the pause or frame mode go, nor spends what the steps kept
// from before them. A seek turns the decoder to the host's direction where a step left it running the other way, and
// takes the source again, which ends the source's pause; a step keeps the hold, and in a group holds for its queries.
TEST(ModeRules, ASeekAndAStepInAHoldKeepIt)
{
    // This helper and the next set one flag on top of a base state, and the seek rows expect that
    // very base state back. A judgement that also touched the pause, frame mode or the kept speed
    // would fail the comparison.
    const auto heldSource = [](ModeState state) {
        state.m_bStreamPause = true;
        return state;
    };
    const auto decoderBackward = [](ModeState state) {
        state.m_bPlayReverseStatus = true;
        return state;
    };
    const ModeState groupPaused = With(kPausedForward, [](ModeState& s) { s.m_bSyncGroupSpeed = 2; });
    const ModeEvent seekTurns{.kind = Kind::DecoderTurned};
    const ModeEvent seekTakes{.kind = Kind::SourceHeld};
    // Without enters a step is a further one and stores no speed, so the kFast of the first
    // survives it.
    const ModeEvent hostsStep{.kind = Kind::Step, .external = true};
    const ModeEvent groupsStep{.kind = Kind::Step, .external = true, .inGroup = true};
    const Row rows[] = {
        {"a paused seek takes the source again", heldSource(kPausedForward), seekTakes, {kPausedForward, {}}},
        {"and turns the decoder to the host's direction",
         decoderBackward(kPausedForward),
         seekTurns,
         {kPausedForward, {}}},
        {"a paused seek in a group", heldSource(groupPaused), seekTakes, {groupPaused, {}}},
        {"a seek in frame mode after a step back", decoderBackward(kSteppedForward), seekTurns, {kSteppedForward, {}}},
        {"its source taken again", heldSource(kSteppedAgainstBackward), seekTakes, {kSteppedAgainstBackward, {}}},
        {"a stepping seek in a group", decoderBackward(kGroupStepping), seekTurns, {kGroupStepping, {}}},
        {"a group's stepping seek takes the source again", heldSource(kGroupStepping), seekTakes, {kGroupStepping, {}}},
        {"a step in a pause keeps it", kPausedForward, hostsStep, {kPausedForward, {}}},
        {"a step in a group's pause holds for the group",
         groupPaused,
         groupsStep,
         {With(groupPaused, [](ModeState& s) { s.m_bFrameMode = true; }), {}}},
        {"a step in frame mode keeps what the first one kept",
         kSteppedAgainstBackward,
         hostsStep,
         {kSteppedAgainstBackward, {}}},
        {"a step in a group's frame mode", kGroupStepping, groupsStep, {kGroupStepping, {}}},
        {"a step while the instant buffer serves the steps",
         With(kSteppedForward, [](ModeState& s) { s.m_bFrameBackReplay = true; }),
         hostsStep,
         {With(kSteppedForward, [](ModeState& s) { s.m_bFrameBackReplay = true; }), {.byReplay = true}}},
    };
    ExpectRows(rows);
}

// The host's calls one after the other, as the player judges them.
TEST(ModeRules, TwoCallsInARow)
{
    // Backward play, a step forward, which turns the decoder, and a turn forward: the steps end forward.
    ModeState state = JudgeMode(kBackward, {.kind = Kind::Step, .external = true, .enters = true, .speed = 0}).state;
    // The step itself does not move the decoder's direction in the state; this event reports it.
    // The decoder now stands at forward, so leaving forward further down asks for no turn.
    state = JudgeMode(state, {.kind = Kind::DecoderTurned}).state;
    const ModeStep turned = JudgeMode(state, {.kind = Kind::Turn, .stepping = true});
    EXPECT_TRUE(turned.actions.leavesSteps);
    const ModeStep left = JudgeMode(
        turned.state, {.kind = Kind::LeaveSteps, .external = true, .stepping = true, .exitMode = StepExit::Forward});
    EXPECT_EQ(left.actions, (ModeActions{.speedBefore = 0}));
    // The turn was made while stepping and left the host's direction at backward; the exit Forward
    // is what changes it.
    EXPECT_FALSE(left.state.m_bReverseStatus);

    // A seek of a group's member in frame mode, whose source goes on from its new position: it stays paused and
    // stepping, and leaving goes back to the speed from before the steps.
    state = JudgeMode(kGroupStepping, {.kind = Kind::SourceHeld}).state;
    EXPECT_EQ(state, kGroupStepping);
    EXPECT_EQ(JudgeMode(state, {.kind = Kind::LeaveSteps, .external = true, .stepping = true}).actions.speedBefore,
              kFast);

    // A group's speed, and the host's speed after it.
    state = JudgeMode(kForward, {.kind = Kind::SpeedSet, .speed = 3}).state;
    // The first event stored 3 even outside a group, so the change is 1 - 3 = -2.
    EXPECT_EQ(JudgeMode(state, {.kind = Kind::SpeedSet, .speed = 1}).actions.speedChange, -2);
}

// What the hold changes is what its check looked at: a state that moves while the check runs is judged again, and
// checked again.
TEST(ModeRules, AChangeAppliesOnlyToTheStateThatItsCheckSaw)
{
    const ModeEvent turnBackward{.kind = Kind::Turn, .reverse = true};
    CHold hold;
    hold.Change({.kind = Kind::DecoderTurned, .reverse = true});
    std::vector<ModeActions> checked;
    ModeActions actions;
    // The event is judged on the present state and the check is given the planned actions. Its
    // consent counts for that state alone: when the state has moved meanwhile, the event is judged
    // afresh and the check asked again. The actions handed back are those of the plan that was
    // applied.
    const int result = hold.ChangeUnlessRefused(
        turnBackward,
        [&](const ModeActions& planned) {
            checked.push_back(planned);
            if (checked.size() == 1)
            {
                // The check changes the hold that is waiting for its answer, so the hold has to
                // allow a change from inside a check.
                hold.Change({.kind = Kind::DecoderTurned}); // As the decoder's intake may, meanwhile.
            }
            return QV_OK;
        },
        actions);
    EXPECT_EQ(result, QV_OK);
    ASSERT_EQ(checked.size(), 2U);
    EXPECT_EQ(checked[0], (ModeActions{.reverse = true, .endsHold = true}));
    // At first the decoder ran backward already, and the plan was to end the hold. The
    // interruption set it forward, so the same event now needs turnsDecoder; the first plan would
    // have left the decoder running the wrong way.
    EXPECT_EQ(checked[1], (ModeActions{.reverse = true, .turnsDecoder = true}));
    EXPECT_EQ(actions, checked[1]);
    EXPECT_TRUE(hold.Now().m_bReverseStatus);

    // A refusal changes nothing.
    const ModeState before = hold.Now();
    // The check's code is passed through as the result. A turn to forward would have changed
    // m_bReverseStatus, which is true here, so the comparison below can tell a refused change from
    // an applied one.
    EXPECT_EQ(hold.ChangeUnlessRefused(
                  {.kind = Kind::Turn}, [](const ModeActions&) { return QV_ERR_UNSUPPORTED; }, actions),
              QV_ERR_UNSUPPORTED);
    EXPECT_EQ(hold.Now(), before);
}

// Which side answers depends on the group. Outside one the decoder's pause or stepping counts and
// the stored state is ignored, so kPausedForward with a running decoder answers false. In a group
// the stored pause or frame mode counts and the decoder is ignored, so kForward with a paused,
// stepping decoder answers false as well.
TEST(ModeRules, FrameModeAnswersAsAPause)
{
    struct Case
    {
        bool inGroup, decoderPaused, decoderStepping;
        ModeState state;
        bool answer;
    };
    const Case cases[] = {
        {false, false, false, kForward, false},
        {false, true, false, kForward, true},
        {false, false, true, kForward, true},
        {false, false, false, kPausedForward, false},
        {true, true, true, kForward, false},
        {true, false, false, kPausedBackward, true},
        {true, false, false, With(kForward, [](ModeState& s) { s.m_bFrameMode = true; }), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AnswersPaused(c.state, c.inGroup, c.decoderPaused, c.decoderStepping), c.answer)
            << c.inGroup << c.decoderPaused << c.decoderStepping;
    }
}

} // namespace
} // namespace QuorvidPluginManager
