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
    const SeekState repositioning{.intake = SourceIntake::Repositioning, .awaitsStream = true};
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
        {"data for a mark that is sure to come",
         with(awaiting, [](SeekState& s) { s.markAskedAtMs = 0; }),
         {.kind = Kind::Data, .nowMs = kAskedAt * 10},
         {with(awaiting, [](SeekState& s) { s.markAskedAtMs = 0; }), drops}},
        {"the new stream's first data", begun, {.kind = Kind::Data}, {open, {.reportsNewStream = true}}},
        {"its next", open, {.kind = Kind::Data}, {open, admits}},

        {"a mark after a seek", repositioning, {.kind = Kind::NewStreamMark, .second = kStart}, {begun, begins}},
        {"a head after it", repositioning, {.kind = Kind::Head, .second = kStart}, {begun, begins}},
        {"a mark at the fetched picture during a drag",
         with(repositioning, [](SeekState& s) { s.isDragging = true, s.fetchedSecond = kStart; }),
         {.kind = Kind::NewStreamMark, .second = kStart},
         {with(begun, [](SeekState& s) { s.isDragging = true, s.fetchedSecond = kStart; }), begins}},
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

} // namespace
} // namespace QuorvidPluginManager
