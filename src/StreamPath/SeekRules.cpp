#include "PlayerCore/State/SeekState.h"

#include <utility>

namespace QuorvidPluginManager
{
namespace
{

void BeginStream(SeekStep& step)
{
    SeekState& state = step.state;
    if (state.intake == SourceIntake::Repositioning)
    {
        state.intake = SourceIntake::Open;
    }
    state.awaitsStream = false;
    state.markAskedAtMs = 0;
    state.reportsNewStream = true;
    step.actions.beginsStream = true;
}

void GoOnFromFetched(SeekStep& step, int64_t startSecond)
{
    if (!step.state.isDragging)
    {
        const int64_t fetched = std::exchange(step.state.fetchedSecond, 0);
        step.actions.goesOnFromFetched = fetched != 0 && fetched == startSecond;
    }
}

void TakeData(SeekStep& step, uint64_t nowMs)
{
    SeekState& state = step.state;
    if (state.awaitsStream)
    {
        step.actions.admitsData = false;
        if (state.markAskedAtMs != 0 && nowMs - state.markAskedAtMs > kNewStreamMarkWaitMs)
        {
            // The data that comes in the mark's place plays. A pause or frame mode holds on, and shows its first
            // picture.
            BeginStream(step);
            step.actions.clearsForLateMark = true;
        }
        return;
    }
    step.actions.reportsNewStream = std::exchange(state.reportsNewStream, false);
}

/// The events that concern only what is taken from the source.
void MoveIntake(SeekState& state, const SeekEvent& event)
{
    switch (event.kind)
    {
    case SeekEventKind::Cut:
        state.intake = SourceIntake::Cut;
        break;
    case SeekEventKind::BlockInHandOut:
        state.awaitsStream = true;
        state.markAskedAtMs = 0;
        break;
    case SeekEventKind::StreamEnds:
        state.awaitsStream = true;
        break;
    case SeekEventKind::Reposition:
        state.intake = SourceIntake::Repositioning;
        state.awaitsStream = true;
        state.markAskedAtMs = event.markMayStayAway ? event.nowMs : 0;
        break;
    case SeekEventKind::Restart:
        state.intake = state.intake == SourceIntake::Cut ? SourceIntake::Repositioning : state.intake;
        break;
    case SeekEventKind::RestartRefused:
        state.intake = event.intake;
        break;
    case SeekEventKind::Accept:
    case SeekEventKind::SourceClosed:
        state.intake = SourceIntake::Open;
        state.awaitsStream = event.kind == SeekEventKind::SourceClosed;
        state.markAskedAtMs = 0;
        break;
    default:
        break;
    }
}

} // namespace

SeekStep JudgeSeek(SeekState state, const SeekEvent& event)
{
    SeekStep step{state, {}};
    SeekState& next = step.state;
    switch (event.kind)
    {
    case SeekEventKind::DragBegins:
    case SeekEventKind::DragEnds:
        next.isDragging = event.kind == SeekEventKind::DragBegins;
        break;
    case SeekEventKind::PictureFetched:
        next.fetchedSecond = event.second;
        break;
    case SeekEventKind::FetchForgotten:
        next.fetchedSecond = next.fetchedSecond == event.second ? next.fetchedSecond : 0;
        break;
    case SeekEventKind::NewStreamMark:
    case SeekEventKind::Head:
        GoOnFromFetched(step, event.second);
        BeginStream(step);
        break;
    case SeekEventKind::Data:
        TakeData(step, event.nowMs);
        break;
    case SeekEventKind::Cleared:
    case SeekEventKind::Rendered:
        next.isRendered = event.kind == SeekEventKind::Rendered;
        break;
    default:
        MoveIntake(next, event);
        break;
    }
    return step;
}

// Where the mark may stay away, the new ID is stamped at once, and only the wait tells the old position from the new.
bool IsOfOldPosition(const SeekState& state, int blockStreamId, int streamId)
{
    const bool marksPosition = state.intake == SourceIntake::Repositioning && state.markAskedAtMs == 0;
    return marksPosition && blockStreamId < streamId;
}

} // namespace QuorvidPluginManager
