#pragma once

#include "Base/Log.h"
#include "Decoder/Engine/Audience.h"
#include "Decoder/Engine/InputQueue.h"
#include "Decoder/Engine/PlayClock.h"
#include "Decoder/Engine/Reports.h"
#include "Decoder/Engine/SoundQueue.h"
#include "Decoder/Engine/StartGate.h"
#include "Decoder/Engine/StateQueue.h"
#include "Decoder/Types.h"
#include "Runtime/Mutex.h"

#include <deque>

namespace FRAMIX
{

class CScreen;

/// Whether `kStateFinished` follows the last picture.
enum class Ending
{
    Raised,
    RaisedInPlay, ///< Not while the picture is held.
    Silent,
};

/// What holds from a start to its stop.
struct PlaySetup
{
    StreamKind kind = StreamKind::Recorded;
    Direction direction = Direction::Forward;
    StartGate gate;
    size_t inputCapacity = 0; ///< In bytes.
    int decodeThreads = 0;    ///< 0 or less: as many as are of use.
    Ending ending = Ending::Raised;
    LOGINFO logInfo;
    CStateQueue::Receiver raise; ///< Gets each `PlayState` under the pipeline's lock, so it only posts it.
};

/// What may be set before a start, too.
struct PlaySettings
{
    static constexpr size_t kDefaultLookAhead = 6;

    bool keyFramesOnly = false;
    bool skipsBFrames = false;
    size_t lookAhead = kDefaultLookAhead; ///< How many recorded pictures are decoded before they are due.
    bool showsAtOnce = false;
    int maxDrawRate = 0; ///< Pictures a second; 0 for no limit.
};

/// What is known of the picture on the screen.
struct ShownPicture
{
    int64_t timeMs = 0;
    int64_t firstTimeMs = 0; ///< That of the first picture since the start.
    int width = 0;
    int height = 0;
    int frameRate = 0; ///< 0 while it is not known.
};

/// The pictures that are to be shown although play is held.
struct OwedPictures
{
    bool firstPicture = false;        ///< The pause began with this debt.
    std::optional<int64_t> throughMs; ///< All up to this time, to keep up with the sync group.
    bool step = false;
};

/// Why play is held: the layer's one record of its pause and frame mode, which only the callers' pause, step, turn and
/// group commands change. A clear or a seek lets none of it go.
struct HoldState
{
    bool paused = false;   ///< By `Pause`, or by the group's pause: what `IsPause` answers.
    bool stepping = false; ///< Frame mode: what `IsFrame` answers.
    bool byGroup = false;  ///< A group or the file player holds play for a while, without a pause of its own.

    bool IsHeld() const { return paused || stepping || byGroup; }
    /// The first picture after a clear shows and holds.
    bool PreRolls() const { return paused || stepping; }
};

/// All that the callers, the decode loop and the presenter of one start share.
///
///     callers --> input --> decode loop --> output --> presenter --> screen, audience
///
/// `mutex` guards every member that is not const, but for `wakeup`. Nobody decodes, draws or calls out while he holds
/// it.
struct Pipeline
{
    Pipeline(PlaySetup playSetup, CScreen& playScreen, const CAudience& playAudience);

    /// Does nothing once it is stopping. The state carries the present mode of play.
    void Raise(int state, int code = 0, std::string text = {}) QV_REQUIRES(mutex)
    {
        RaiseIn(Mode(), state, code, std::move(text));
    }
    /// The same, for a state that came about in that mode.
    void RaiseIn(StateMode mode, int state, int code = 0, std::string text = {}) QV_REQUIRES(mutex);
    StateMode Mode() const QV_REQUIRES(mutex)
    {
        return {.isStepping = hold.stepping, .isBackward = direction == Direction::Backward};
    }
    void RaiseQualityReportIfDue() QV_REQUIRES(mutex);
    /// Lets all who wait look again.
    void WakeAll() QV_REQUIRES(mutex);
    const DecodedPicture* NextPicture() const QV_REQUIRES(mutex);
    /// Whether the last picture has been shown, and no data has come since.
    bool HasEnded() const QV_REQUIRES(mutex) { return inputHasEnded && pendingEndMarks == (IsAtEndMark() ? 1 : 0); }
    bool IsAtEndMark() const QV_REQUIRES(mutex) { return !output.empty() && NextPicture() == nullptr; }
    /// Whether frames are on their way to the presenter.
    bool IsAtWork() const QV_REQUIRES(mutex) { return isDecoding || !input.IsEmpty() || !output.empty(); }
    bool IsLive() const { return setup.kind == StreamKind::Live; }

    const PlaySetup setup;
    CScreen& screen;
    const CAudience& audience;

    mutable CMutex mutex{ELockRank::Pipeline};
    CConditionVariable decoderMayGo; ///< There is input, or room for pictures.
    CConditionVariable inputMayGo;   ///< There is room for input, or it is released.
    CConditionVariable progress;     ///< A picture or the end has been decoded or presented.
    CWakeup wakeup;                  ///< The presenter's.
    bool isStopping QV_GUARDED_BY(mutex) = false;

    // The queues

    CInputQueue input QV_GUARDED_BY(mutex);
    std::deque<OutputItem> output QV_GUARDED_BY(mutex);
    /// Played, and to be drawn unless a newer one is played first.
    std::optional<DecodedPicture> undrawn QV_GUARDED_BY(mutex);
    CSoundQueue sound QV_GUARDED_BY(mutex);
    uint64_t clears QV_GUARDED_BY(mutex) = 0; ///< Work that began before the latest clear or turn is void.
    uint64_t turns QV_GUARDED_BY(mutex) = 0;
    uint64_t playedBytes QV_GUARDED_BY(mutex) = 0; ///< Of the input.
    int pendingEndMarks QV_GUARDED_BY(mutex) = 0;
    uint64_t endMarkOffset QV_GUARDED_BY(mutex) = 0; ///< Where in the input the latest of them stands.
    bool inputHasEnded QV_GUARDED_BY(mutex) = false;

    // What the callers have asked for

    PlaySettings settings QV_GUARDED_BY(mutex);
    std::shared_ptr<CPlayClock> clock QV_GUARDED_BY(mutex);
    Direction direction QV_GUARDED_BY(mutex);
    StartGate gate QV_GUARDED_BY(mutex);
    int speed QV_GUARDED_BY(mutex) = QV_SPEED_NORMAL;
    HoldState hold QV_GUARDED_BY(mutex);
    bool isDragging QV_GUARDED_BY(mutex) = false;
    OwedPictures owed QV_GUARDED_BY(mutex);
    /// Until then the queued pictures wait, since the sync group has announced new data.
    std::optional<Clock::time_point> staleUntil QV_GUARDED_BY(mutex);
    bool wantsSilence QV_GUARDED_BY(mutex) = false;

    // How far play has come

    std::optional<ShownPicture> shown QV_GUARDED_BY(mutex);
    std::optional<int64_t> lastPlayedMs QV_GUARDED_BY(mutex); ///< Nothing after a clear or a turn.
    /// That of the latest picture played, drawn or not: the host has been told of it. A clear keeps it, since play may
    /// go on from there. Nothing after a picture of sparse play, which may go on only from the shown picture.
    std::optional<int64_t> toldMs QV_GUARDED_BY(mutex);
    bool owesRenderOver QV_GUARDED_BY(mutex) = true;
    /// Whose end has been raised, with no picture or clear since.
    std::optional<int> finishedStream QV_GUARDED_BY(mutex);
    bool isDecoding QV_GUARDED_BY(mutex) = false;
    bool isDrawing QV_GUARDED_BY(mutex) = false;
    uint64_t roundsBegun QV_GUARDED_BY(mutex) = 0; ///< Of the presenter's work outside the lock.
    uint64_t roundsDone QV_GUARDED_BY(mutex) = 0;
    uint64_t stepsDone QV_GUARDED_BY(mutex) = 0;
    CReports reports QV_GUARDED_BY(mutex);
};

} // namespace FRAMIX
