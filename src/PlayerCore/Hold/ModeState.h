#pragma once

#include "PlayerCore/State/SeekState.h"

namespace QuorvidPluginManager
{

/// How the host wants the picture to move, and how far the decoder and the source have followed. The pause and the
/// frame mode themselves live in the decoder; the two flags here are what the host and the player's group asked for,
/// and answer the host's queries while the player is in a sync group.
struct ModeState
{
    bool m_PauseStatus = false;      ///< Paused by the host, or by the group.
    bool m_bFrameMode = false;       ///< Stepping, as the group sees it.
    bool m_bFrameBackReplay = false; ///< A recording is stepped through the instant buffer.
    // The speed and the direction from before frame stepping.
    int m_bFrameBeforeSpeed = 0;
    bool m_bFrameBeforeReverseStatus = false;
    bool m_bReverseStatus = false;     ///< The direction that the host asked for.
    bool m_bPlayReverseStatus = false; ///< The direction that the decoder plays.
    bool m_bStreamReverse = false;     ///< The direction asked of the source.
    bool m_bStreamPause = false;       ///< The source is paused by the player.
    int m_bSyncGroupSpeed = 0;         ///< The speed last set, by the host or by the group.

    bool operator==(const ModeState&) const = default;
};

enum class ModeEventKind
{
    Start,          ///< A recording opens in `reverse`, which the host asked for.
    Reset,          ///< The playback has closed: nothing is held or kept, and the source is asked for forward play.
    Stop,           ///< The decoder has stopped: both of its directions are forward.
    Pause,          ///< The host's pause, or the group's, begins or ends (`on`).
    SourceHeld,     ///< The source has been paused or resumed (`on`).
    SourceTurned,   ///< The source sends in `reverse` from now on.
    DecoderTurned,  ///< The decoder plays in `reverse` from now on.
    DecoderStarted, ///< A decoder starts in `reverse`; one that turns by that is held no more.
    Step,           ///< A step, which `enters` frame mode at the decoder's `speed` unless it is in it already.
    LeaveSteps,     ///< Frame mode ends, by the exit `exitMode`; `stepping` if the decoder was in it, which spends what
                    ///< was kept from before the steps.
    StepsForgotten, ///< Steps through the instant buffer have met the file's end: what they kept is spent.
    FrameBackBegins, ///< Backward steps go through the instant buffer, from the decoder's `speed`.
    FrameBackEnds,
    Turn,          ///< The host asks for `reverse`; `stepping` if the decoder is in frame mode.
    HostDirection, ///< The host's direction is `reverse`, in which the decoder plays on: pause and frame mode end.
    TurnEndsHold,  ///< A turn that is no step ends pause and frame mode, outside a group (`inGroup`); `stepping` if the
                   ///< decoder was in frame mode, whose kept speed it goes back to.
    SpeedSet,      ///< `speed` is the host's, or the group's.
    JoinsGroup,    ///< The player has taken over its group's pace: paused `on`, stepping `stepping`.
    LeavesGroup,
};

/// As the exits of QVFrameExit.
enum class StepExit
{
    AsBefore,
    Forward,
    Backward,
};

struct ModeEvent
{
    ModeEventKind kind;
    bool reverse = false;  ///< Start, SourceTurned, DecoderTurned, DecoderStarted, Turn, HostDirection; JoinsGroup: the
                           ///< group's direction from before its steps.
    bool on = false;       ///< Pause, SourceHeld, JoinsGroup.
    bool external = false; ///< Step, LeaveSteps: the host's own call.
    bool inGroup = false;  ///< Step, TurnEndsHold.
    bool enters = false;   ///< Step.
    bool stepping = false; ///< LeaveSteps, Turn, TurnEndsHold, JoinsGroup.
    StepExit exitMode = StepExit::AsBefore; ///< Step, LeaveSteps.
    int speed = 0;                          ///< Step, FrameBackBegins, SpeedSet, JoinsGroup.
};

/// What the player is to do once the state has changed.
struct ModeActions
{
    bool reverse = false;      ///< Turn, LeaveSteps: the direction in which play goes on.
    bool turnsDecoder = false; ///< Turn, LeaveSteps: the decoder is to turn to it.
    bool leavesSteps = false;  ///< Turn: frame mode ends, into that direction.
    bool endsHold = false;     ///< Turn: the decoder plays that way already, and only its pause ends.
    int speedBefore = 0;       ///< LeaveSteps, TurnEndsHold: the speed to go back to.
    int speedChange = 0;       ///< SpeedSet: from the last speed to this one.
    bool happened = false;     ///< FrameBackEnds: it was running. DecoderStarted: the decoder turned.
    bool byReplay = false;     ///< Step: the steps go through the instant buffer already.

    bool operator==(const ModeActions&) const = default;
};

struct ModeStep
{
    ModeState state;
    ModeActions actions;

    bool operator==(const ModeStep&) const = default;
};

/// The one way in which the mode changes.
ModeStep JudgeMode(ModeState state, const ModeEvent& event);

/// What QV_IsPause answers: in a group the flags that the group keeps, elsewhere the decoder. Frame mode holds the
/// picture, and counts as a pause whichever way the last step went.
bool AnswersPaused(const ModeState& state, bool inGroup, bool decoderPaused, bool decoderStepping);

} // namespace QuorvidPluginManager
