#pragma once

#include <cstdint>

namespace QuorvidPluginManager
{

/// What is taken from a recorded stream's source.
enum class SourceIntake
{
    Open,
    Repositioning, ///< It has been asked for another position: the end of the old one counts no more.
    Cut,           ///< Nothing. Whatever mark it still sends, it has not ended.
};

/// Where a seek, a turn or a picture fetch stands between the stream that it interrupted and the one that takes over.
struct SeekState
{
    SourceIntake intake = SourceIntake::Open;
    bool awaitsStream = false;     ///< Data is dropped until a head or a new-stream mark.
    uint64_t markAskedAtMs = 0;    ///< When a mark that may stay away was asked for; 0 if none is due.
    bool reportsNewStream = false; ///< The new stream's first data is yet to be reported.
    bool isDragging = false;
    int64_t fetchedSecond = 0; ///< The time of the last fetched picture; 0 if play is not to go on from it.
    bool isRendered = false;   ///< The first picture after a seek has been shown.

    bool operator==(const SeekState&) const = default;
};

enum class SeekEventKind
{
    Cut,            ///< The source's blocks count no more.
    BlockInHandOut, ///< The block that the source had in hand is through: data waits for a new stream.
    StreamEnds,     ///< The stream has ended or failed: data waits for a new one.
    Reposition,     ///< The source is asked for another position.
    Restart,        ///< The source begins anew where it is, if it is not cut.
    RestartRefused, ///< It does not: the intake is as it was.
    Accept,         ///< The present stream goes on, as when a seek is refused.
    SourceClosed,   ///< The source is gone, and the next one is taken in.
    DragBegins,
    DragEnds,
    PictureFetched, ///< A fetch has shown the picture of a second, from which play may go on.
    FetchForgotten, ///< Play is not to go on from the fetched picture, unless it is of the event's second.
    NewStreamMark,
    Head,
    Data,
    Cleared,  ///< What was buffered is gone, and with it the picture of the seek.
    Rendered, ///< The first picture after a seek has been shown.
};

struct SeekEvent
{
    SeekEventKind kind;
    bool markMayStayAway = false;             ///< For Reposition.
    SourceIntake intake = SourceIntake::Open; ///< For RestartRefused.
    uint64_t nowMs = 0;                       ///< For Reposition and Data.
    /// For PictureFetched and FetchForgotten; the new stream's start for a mark or a head.
    int64_t second = 0;
};

/// What the player is to do once the state has changed.
struct SeekActions
{
    bool goesOnFromFetched = false; ///< The decoder goes on from the fetched picture that it shows.
    bool beginsStream = false;      ///< A new stream begins, and what was ended of the last no longer counts.
    bool clearsForLateMark = false; ///< The mark stayed away: the buffers are cleared as it would have.
    bool admitsData = true;
    bool reportsNewStream = false;

    bool operator==(const SeekActions&) const = default;
};

struct SeekStep
{
    SeekState state;
    SeekActions actions;

    bool operator==(const SeekStep&) const = default;
};

/// How long data is dropped for a new-stream mark that a source may never send.
inline constexpr uint64_t kNewStreamMarkWaitMs = 2000;

/// The one way in which the state changes.
SeekStep JudgeSeek(SeekState state, const SeekEvent& event);

/// Whether a block of the source's, of `blockStreamId`, is of the position that it was asked to leave for the one of
/// `streamId`. Only a source whose new position comes with a head or a mark stamps the old one's blocks apart.
bool IsOfOldPosition(const SeekState& state, int blockStreamId, int streamId);

} // namespace QuorvidPluginManager
