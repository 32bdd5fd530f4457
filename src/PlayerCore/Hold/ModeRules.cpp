#include "PlayerCore/Hold/ModeState.h"

#include <utility>

namespace QuorvidPluginManager
{
namespace
{

void EndHold(ModeState& state)
{
    state.m_PauseStatus = false;
    state.m_bFrameMode = false;
}

void Hold(ModeState& state)
{
    state.m_PauseStatus = true;
    state.m_bFrameMode = true;
}

void KeepStateBeforeSteps(ModeState& state, int speed)
{
    state.m_bFrameBeforeSpeed = speed;
    state.m_bFrameBeforeReverseStatus = state.m_bPlayReverseStatus;
}

void ForgetStateBeforeSteps(ModeState& state)
{
    state.m_bFrameBeforeSpeed = 0;
    state.m_bFrameBeforeReverseStatus = false;
}

/// An exit that names a direction is the host's direction from then on.
void AskExitDirection(ModeState& state, StepExit exit)
{
    if (exit != StepExit::AsBefore)
    {
        state.m_bReverseStatus = exit == StepExit::Backward;
    }
}

ModeActions Step(ModeState& state, const ModeEvent& event)
{
    if (event.enters)
    {
        KeepStateBeforeSteps(state, event.speed);
    }
    // Only a group's member keeps its frame mode here: the host's queries ask other players' decoders.
    if (event.external && event.inGroup)
    {
        Hold(state);
    }
    AskExitDirection(state, event.exitMode);
    return {.byReplay = state.m_bFrameBackReplay};
}

ModeActions LeaveSteps(ModeState& state, const ModeEvent& event)
{
    if (!event.stepping)
    {
        state.m_bFrameMode = state.m_bFrameMode && !event.external;
        return {};
    }
    const bool reverse = event.exitMode == StepExit::Backward ||
                         (event.exitMode == StepExit::AsBefore && state.m_bFrameBeforeReverseStatus);
    const ModeActions actions{.reverse = reverse,
                              .turnsDecoder = reverse != state.m_bPlayReverseStatus,
                              .speedBefore = state.m_bFrameBeforeSpeed};
    if (event.external)
    {
        EndHold(state);
    }
    AskExitDirection(state, event.exitMode);
    ForgetStateBeforeSteps(state); // The actions carry what play goes back to.
    return actions;
}

// A turn is judged against the host's direction: in frame mode the decoder may run the other way after a step against
// the play, and the turn then ends the steps, into the direction asked. Leaving them takes the direction, unless it is
// refused.
ModeActions Turn(ModeState& state, const ModeEvent& event)
{
    ModeActions actions{.reverse = event.reverse};
    const bool turnsForHost = event.reverse != state.m_bReverseStatus;
    if (event.stepping)
    {
        actions.leavesSteps = turnsForHost;
    }
    else
    {
        actions.turnsDecoder = event.reverse != state.m_bPlayReverseStatus;
        actions.endsHold = !actions.turnsDecoder && turnsForHost;
    }
    if (!actions.leavesSteps)
    {
        state.m_bReverseStatus = event.reverse;
    }
    return actions;
}

/// A turn that is no step ends pause and frame mode, outside a group; one that ends the steps goes back to the speed
/// from before them.
ModeActions TurnEndsHold(ModeState& state, const ModeEvent& event)
{
    const ModeActions actions{.speedBefore = event.stepping ? state.m_bFrameBeforeSpeed : 0};
    if (event.stepping)
    {
        ForgetStateBeforeSteps(state);
    }
    if (!event.inGroup)
    {
        EndHold(state);
    }
    return actions;
}

void JoinGroup(ModeState& state, const ModeEvent& event)
{
    if (event.enters)
    {
        state.m_PauseStatus = event.on;
    }
    if (event.stepping)
    {
        state.m_bFrameBeforeReverseStatus = event.reverse;
        state.m_bFrameMode = true;
    }
    state.m_bSyncGroupSpeed = event.speed;
}

/// The events that only say where the player, its decoder or its source stand.
void Note(ModeState& state, const ModeEvent& event)
{
    switch (event.kind)
    {
    case ModeEventKind::Start:
        state.m_bReverseStatus = event.reverse;
        break;
    case ModeEventKind::Reset:
        EndHold(state);
        ForgetStateBeforeSteps(state);
        state.m_bSyncGroupSpeed = 0;
        state.m_bStreamReverse = false;
        break;
    case ModeEventKind::Stop:
        state.m_bReverseStatus = false;
        state.m_bPlayReverseStatus = false;
        break;
    case ModeEventKind::Pause:
        if (event.on)
        {
            state.m_PauseStatus = true;
        }
        else
        {
            EndHold(state); // Play that goes on ends frame mode too, as it does in the decoder.
        }
        break;
    case ModeEventKind::SourceHeld:
        state.m_bStreamPause = event.on;
        break;
    case ModeEventKind::SourceTurned:
        state.m_bStreamReverse = event.reverse;
        break;
    case ModeEventKind::DecoderTurned:
        state.m_bPlayReverseStatus = event.reverse;
        break;
    case ModeEventKind::StepsForgotten:
        ForgetStateBeforeSteps(state);
        break;
    case ModeEventKind::FrameBackBegins:
        state.m_bFrameBeforeSpeed = event.speed;
        state.m_bFrameBeforeReverseStatus = false;
        state.m_bFrameBackReplay = true;
        break;
    case ModeEventKind::HostDirection:
        state.m_bReverseStatus = event.reverse;
        EndHold(state);
        break;
    case ModeEventKind::LeavesGroup:
        EndHold(state);
        state.m_bSyncGroupSpeed = 0;
        break;
    default:
        break;
    }
}

} // namespace

ModeStep JudgeMode(ModeState state, const ModeEvent& event)
{
    ModeStep step{.state = state};
    ModeState& next = step.state;
    switch (event.kind)
    {
    case ModeEventKind::DecoderStarted:
        step.actions.happened = event.reverse != next.m_bPlayReverseStatus;
        next.m_bPlayReverseStatus = event.reverse;
        if (step.actions.happened || event.on)
        {
            next.m_PauseStatus = false;
        }
        break;
    case ModeEventKind::Step:
        step.actions = Step(next, event);
        break;
    case ModeEventKind::LeaveSteps:
        step.actions = LeaveSteps(next, event);
        break;
    case ModeEventKind::FrameBackEnds:
        step.actions.happened = std::exchange(next.m_bFrameBackReplay, false);
        break;
    case ModeEventKind::Turn:
        step.actions = Turn(next, event);
        break;
    case ModeEventKind::TurnEndsHold:
        step.actions = TurnEndsHold(next, event);
        break;
    case ModeEventKind::SpeedSet:
        step.actions.speedChange = event.speed - next.m_bSyncGroupSpeed;
        next.m_bSyncGroupSpeed = event.speed;
        break;
    case ModeEventKind::JoinsGroup:
        JoinGroup(next, event);
        break;
    default:
        Note(next, event);
        break;
    }
    return step;
}

bool AnswersPaused(const ModeState& state, bool inGroup, bool decoderPaused, bool decoderStepping)
{
    return inGroup ? state.m_PauseStatus || state.m_bFrameMode : decoderPaused || decoderStepping;
}

} // namespace QuorvidPluginManager
