#include "PlayerCore/State/SeekState.h"

#include <gmock/gmock.h>

namespace QuorvidPluginManager
{
namespace
{

using Kind = SeekEventKind;

constexpr uint64_t kAskedAt = 10'000;
constexpr int64_t kStart = 1'700'000'000;
constexpr int kStream = 3;

struct Row
{
    const char* what;
    SeekState before;
    SeekEvent event;
    SeekStep after;
};

TEST(SeekRules, EachEventChangesTheStateAndOrdersWhatItsRowSays)
{
    const SeekState open;
    const SeekState awaiting{.intake = SourceIntake::Repositioning, .awaitsStream = true, .markAskedAtMs = kAskedAt};
    const SeekState begun{.reportsNewStream = true};
    const SeekState paused{.intake = SourceIntake::Repositioning, .awaitsStream = true, .interrupted = kWasPaused};
    const SeekActions admits;
    const SeekActions drops{.admitsData = false};
    const SeekActions begins{.beginsStream = true};
    const auto with = [](SeekState state, auto change) {
        change(state);
        return state;
    };

    const Row rows[] = {
        {"a seek whose mark may stay away",
         open,
         {.kind = Kind::Reposition, .markMayStayAway = true, .nowMs = kAskedAt},
         {awaiting, admits}},
        {"one whose mark comes",
         open,
         {.kind = Kind::Reposition, .nowMs = kAskedAt},
         {with(awaiting, [](SeekState& s) { s.markAskedAtMs = 0; }), admits}},
        {"data before the mark",
         awaiting,
         {.kind = Kind::Data, .nowMs = kAskedAt + kNewStreamMarkWaitMs},
         {awaiting, drops}},
        {"data once the mark has stayed away",
         awaiting,
         {.kind = Kind::Data, .nowMs = kAskedAt + kNewStreamMarkWaitMs + 1},
         {begun, {.beginsStream = true, .clearsForLateMark = true, .admitsData = false}}},
        {"data once the mark of a paused seek has stayed away",
         with(awaiting, [](SeekState& s) { s.interrupted = kWasPaused; }),
         {.kind = Kind::Data, .nowMs = kAskedAt + kNewStreamMarkWaitMs + 1},
         {begun, {.takeUp = kWasPaused, .beginsStream = true, .clearsForLateMark = true, .admitsData = false}}},
        {"data for a mark that is sure to come",
         with(awaiting, [](SeekState& s) { s.markAskedAtMs = 0; }),
         {.kind = Kind::Data, .nowMs = kAskedAt * 10},
         {with(awaiting, [](SeekState& s) { s.markAskedAtMs = 0; }), drops}},
        {"the new stream's first data", begun, {.kind = Kind::Data}, {open, {.reportsNewStream = true}}},
        {"its next", open, {.kind = Kind::Data}, {open, admits}},

        {"a mark after a paused seek",
         paused,
         {.kind = Kind::NewStreamMark, .second = kStart},
         {begun, {.takeUp = kWasPaused, .beginsStream = true}}},
        {"a head after it",
         paused,
         {.kind = Kind::Head, .second = kStart},
         {with(begun, [](SeekState& s) { s.interrupted = kWasPaused; }), begins}},
        {"the decoder's head",
         with(open, [](SeekState& s) { s.interrupted = kWasStepping; }),
         {.kind = Kind::TakeUp},
         {open, {.takeUp = kWasStepping}}},
        {"a mark during a drag",
         with(paused, [](SeekState& s) { s.isDragging = true; }),
         {.kind = Kind::NewStreamMark, .second = kStart},
         {with(begun, [](SeekState& s) { s.interrupted = kWasPaused, s.isDragging = true; }), begins}},
        {"a mark while the source is cut",
         with(awaiting, [](SeekState& s) { s.intake = SourceIntake::Cut; }),
         {.kind = Kind::NewStreamMark},
         {with(begun, [](SeekState& s) { s.intake = SourceIntake::Cut; }), begins}},
        {"a head at the fetched picture",
         with(awaiting, [](SeekState& s) { s.fetchedSecond = kStart; }),
         {.kind = Kind::Head, .second = kStart},
         {begun, {.goesOnFromFetched = true, .beginsStream = true}}},
        {"a head elsewhere",
         with(awaiting, [](SeekState& s) { s.fetchedSecond = kStart; }),
         {.kind = Kind::Head, .second = kStart + 1},
         {begun, begins}},

        {"the host plays on",
         paused,
         {.kind = Kind::Resume},
         {with(paused, [](SeekState& s) { s.interrupted = kWasPlaying; }), admits}},
        {"a seek from frame mode",
         open,
         {.kind = Kind::Interrupt, .interrupted = kWasStepping},
         {with(open, [](SeekState& s) { s.interrupted = kWasStepping; }), admits}},
        {"a cut",
         awaiting,
         {.kind = Kind::Cut},
         {with(awaiting, [](SeekState& s) { s.intake = SourceIntake::Cut; }), admits}},
        {"the block in hand is through",
         awaiting,
         {.kind = Kind::BlockInHandOut},
         {with(awaiting, [](SeekState& s) { s.markAskedAtMs = 0; }), admits}},
        {"a refused seek", awaiting, {.kind = Kind::Accept}, {open, admits}},
        {"a restart of a cut source",
         with(open, [](SeekState& s) { s.intake = SourceIntake::Cut; }),
         {.kind = Kind::Restart},
         {with(open, [](SeekState& s) { s.intake = SourceIntake::Repositioning; }), admits}},
        {"a restart of an open one", open, {.kind = Kind::Restart}, {open, admits}},
        {"a refused restart",
         awaiting,
         {.kind = Kind::RestartRefused, .intake = SourceIntake::Cut},
         {with(awaiting, [](SeekState& s) { s.intake = SourceIntake::Cut; }), admits}},
        {"a closed source",
         with(awaiting, [](SeekState& s) { s.intake = SourceIntake::Cut; }),
         {.kind = Kind::SourceClosed},
         {with(open, [](SeekState& s) { s.awaitsStream = true; }), admits}},
        {"an end", open, {.kind = Kind::StreamEnds}, {with(open, [](SeekState& s) { s.awaitsStream = true; }), admits}},
        {"a fetch that is forgotten",
         with(open, [](SeekState& s) { s.fetchedSecond = kStart; }),
         {.kind = Kind::FetchForgotten},
         {open, admits}},
        {"one that is kept for its second",
         with(open, [](SeekState& s) { s.fetchedSecond = kStart; }),
         {.kind = Kind::FetchForgotten, .second = kStart},
         {with(open, [](SeekState& s) { s.fetchedSecond = kStart; }), admits}},
        {"the seek's picture",
         open,
         {.kind = Kind::Rendered},
         {with(open, [](SeekState& s) { s.isRendered = true; }), admits}},
        {"the buffers cleared",
         with(open, [](SeekState& s) { s.isRendered = true; }),
         {.kind = Kind::Cleared},
         {open, admits}},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(JudgeSeek(row.before, row.event), row.after) << row.what;
    }
}

TEST(SeekRules, TellsTheOldPositionsBlocksByTheirStreamIdOnlyWhereAMarkIsSureToCome)
{
    const SeekState marked{.intake = SourceIntake::Repositioning, .awaitsStream = true};
    struct Case
    {
        const char* what;
        SeekState state;
        int blockStreamId;
        bool isOld;
    };
    const Case cases[] = {
        {"an older ID while a mark is awaited", marked, kStream - 1, true},
        {"the new ID", marked, kStream, false},
        {"an older ID where the mark may stay away",
         {.intake = SourceIntake::Repositioning, .awaitsStream = true, .markAskedAtMs = kAskedAt},
         kStream - 1,
         false},
        {"an older ID once the new stream has begun", SeekState{.reportsNewStream = true}, kStream - 1, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsOfOldPosition(c.state, c.blockStreamId, kStream), c.isOld) << c.what;
    }
}

// The pause that a seek lifted comes back once, with its new stream, and not with the head that follows.
TEST(SeekRules, APausedSeekBringsThePauseBackOnce)
{
    SeekState state;
    const auto apply = [&](SeekEvent event) {
        const SeekStep step = JudgeSeek(state, event);
        state = step.state;
        return step.actions.takeUp;
    };
    EXPECT_EQ(apply({.kind = Kind::Cut}), kWasPlaying);
    EXPECT_EQ(apply({.kind = Kind::Interrupt, .interrupted = kWasPaused}), kWasPlaying);
    EXPECT_EQ(apply({.kind = Kind::Reposition}), kWasPlaying);
    EXPECT_EQ(apply({.kind = Kind::NewStreamMark}), kWasPaused);
    EXPECT_EQ(apply({.kind = Kind::Head}), kWasPlaying);
    EXPECT_EQ(apply({.kind = Kind::TakeUp}), kWasPlaying);
    EXPECT_EQ(state.intake, SourceIntake::Open);
}

} // namespace
} // namespace QuorvidPluginManager
