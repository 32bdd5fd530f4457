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

/// All that the callers, the decode loop and the presenter of one start share.
///
///     callers --> input --> decode loop --> output --> presenter --> screen, audience
///
/// `mutex` guards every member that is not const, but for `wakeup`. Nobody decodes, draws or calls out while he holds
/// it.
struct Pipeline
{
    Pipeline(PlaySetup playSetup, CScreen& playScreen, const CAudience& playAudience);

    // These need `mutex`.

    /// Does nothing once it is stopping.
    void Raise(int state, int code = 0, std::string text = {});
    void RaiseQualityReportIfDue();
    /// Lets all who wait look again.
    void WakeAll();
    const DecodedPicture* NextPicture() const;
    /// Whether the last picture has been shown, and no data has come since.
    bool HasEnded() const { return inputHasEnded && pendingEndMarks == (IsAtEndMark() ? 1 : 0); }
    bool IsAtEndMark() const { return !output.empty() && NextPicture() == nullptr; }
    /// Whether frames are on their way to the presenter.
    bool IsAtWork() const { return isDecoding || !input.IsEmpty() || !output.empty(); }
    bool IsLive() const { return setup.kind == StreamKind::Live; }

    const PlaySetup setup;
    CScreen& screen;
    const CAudience& audience;

    mutable CMutex mutex{ELockRank::Pipeline};
    CConditionVariable decoderMayGo; ///< There is input, or room for pictures.
    CConditionVariable inputMayGo;   ///< There is room for input, or it is released.
    CConditionVariable progress;     ///< A picture or the end has been decoded or presented.
    CWakeup wakeup;                  ///< The presenter's.
    bool isStopping = false;

    // The queues

    CInputQueue input;
    std::deque<OutputItem> output;
    std::optional<DecodedPicture> undrawn; ///< Played, and to be drawn unless a newer one is played first.
    CSoundQueue sound;
    uint64_t clears = 0; ///< Work that began before the latest clear or turn is void.
    uint64_t turns = 0;
    uint64_t playedBytes = 0; ///< Of the input.
    int pendingEndMarks = 0;
    uint64_t endMarkOffset = 0; ///< Where in the input the latest of them stands.
    bool inputHasEnded = false;

    // What the callers have asked for

    PlaySettings settings;
    std::shared_ptr<CPlayClock> clock;
    Direction direction;
    StartGate gate;
    int speed = QV_SPEED_NORMAL;
    bool isHeld = false;
    bool isDragging = false;
    OwedPictures owed;
    /// Until then the queued pictures wait, since the sync group has announced new data.
    std::optional<Clock::time_point> staleUntil;
    bool wantsSilence = false;

    // How far play has come

    std::optional<ShownPicture> shown;
    std::optional<int64_t> lastPlayedMs; ///< Nothing after a clear or a turn.
    bool owesRenderOver = true;
    std::optional<int> finishedStream; ///< Whose end has been raised, with no picture or clear since.
    bool isDecoding = false;
    bool isDrawing = false;
    uint64_t roundsBegun = 0; ///< Of the presenter's work outside the lock.
    uint64_t roundsDone = 0;
    uint64_t stepsDone = 0;
    CReports reports;
};

} // namespace FRAMIX
