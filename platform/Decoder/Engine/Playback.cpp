/*
 * Runs one pipeline with a decoding and a presenting thread, and turns the calls of other threads
 * into changes of the state they share. A control takes the pipeline's lock, changes what the next
 * round of the presenter will read, and rings its wakeup. Calls that promise a result then wait on
 * `progress`, which the presenter signals as it draws and as it ends a round. Such waits have a
 * limit, or end at the stop, and those that count rounds or steps are skipped on the presenter's
 * own thread, which cannot wait for itself. `Halt` comes before `Join`, since it is what makes the
 * presenter's loop end.
 */
#include "Decoder/Engine/Playback.h"

#include "Decoder/Engine/DecodeLoop.h"
#include "Decoder/Engine/Presenter.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace FRAMIX
{
namespace
{

using namespace std::chrono_literals;

/// A step waits so long for data. While frames are being decoded it waits that long again, up to so many times.
constexpr Clock::duration kStepPatience = 1s;
constexpr int kMaxStepWaits = 10;

/// A callback that keeps the presenter for longer may be waiting for our caller.
constexpr Clock::duration kSettlePatience = 1s;

/// How long a member of a sync group expects the data that was announced.
constexpr Clock::duration kNewDataPatience = 3s;

} // namespace

CPlayback::CPlayback(PlaySetup setup, CScreen& screen, const CAudience& audience)
    : m_pipeline(std::move(setup), screen, audience), m_intake(m_pipeline)
{}

bool CPlayback::Launch()
{
    // The presenter starts after the decoder has, and not if that failed. Both threads use this
    // object, so it must outlive them.
    return m_decoder.Start("qv-decode", [this] { CDecodeLoop(m_pipeline).Run(); }) &&
           m_presenter.Start("qv-present", [this] { CPresenter(m_pipeline).Run(); });
}

void CPlayback::Halt()
{
    // The flag is set under the same lock as the plan of a round, so no round is planned after it.
    // What may remain is a picture on its way to the screen, and `isDrawing` falls before the
    // callbacks begin. A callback can therefore call this without waiting for itself.
    CUniqueLock lock(m_pipeline.mutex);
    m_pipeline.isStopping = true;
    DropUnshown();
    m_pipeline.clock->NoteAbsent(&m_pipeline.wakeup);
    m_pipeline.progress.wait(lock, [this]() QV_REQUIRES(m_pipeline.mutex) { return !m_pipeline.isDrawing; });
}

void CPlayback::Join()
{
    m_decoder.Join();
    m_presenter.Join();
}

void CPlayback::Configure(const PlaySettings& settings)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.settings = settings;
    m_pipeline.wakeup.Ring();
}

void CPlayback::SetClock(std::shared_ptr<CPlayClock> clock)
{
    const CScopedLock lock(m_pipeline.mutex);
    // The old clock knows us by our wakeup. If it kept our standing, its other members would go on
    // waiting for a picture that we now take to another clock.
    m_pipeline.clock->NoteAbsent(&m_pipeline.wakeup);
    m_pipeline.clock = clock ? std::move(clock) : std::make_shared<CPlayClock>();
    m_pipeline.staleUntil.reset();
    m_pipeline.wakeup.Ring();
}

void CPlayback::Raise(int state, int code)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.Raise(state, code);
}

void CPlayback::Clear()
{
    Clear(false);
}

void CPlayback::ClearAndPreRoll()
{
    Clear(true);
}

void CPlayback::Clear(bool preRolls)
{
    CUniqueLock lock(m_pipeline.mutex);
    DropUnshown();
    m_pipeline.owed.firstPicture |= preRolls && m_pipeline.hold.PreRolls();
    // What is left to show is dropped, so every round that begins from now on follows the clear, and only the one
    // under way is waited for. A seek would otherwise wait at each of its clears for a sleeping presenter to wake.
    AwaitRounds(lock, m_pipeline.roundsBegun);
}

// Replaces the whole gate, so an earlier order to go on from the shown picture ends here too.
void CPlayback::StartFrom(std::optional<int64_t> timeMs)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.gate = {.fromMs = timeMs};
    m_pipeline.owesRenderOver = true;
    m_pipeline.wakeup.Ring();
}

void CPlayback::StartWith(InputItem request)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.gate = {};
    m_pipeline.owesRenderOver = true;
    // The request goes through the input queue like data, so it is the decoder that has to be
    // woken here, not the presenter.
    m_pipeline.input.Push(std::move(request));
    m_pipeline.decoderMayGo.notify_one();
}

void CPlayback::GoOnFromShown(bool goesOn)
{
    const CScopedLock lock(m_pipeline.mutex);
    // The start time in the gate stays as it is. With nothing played or shown there is no time to
    // go on from, and the start time alone decides.
    m_pipeline.gate.afterMs = goesOn ? GoOnMs() : std::nullopt;
    // The data that goes on from the shown picture owes no picture of its own to a hold that a clear left: the next
    // one is a step's, or play's.
    m_pipeline.owed.firstPicture = m_pipeline.owed.firstPicture && !m_pipeline.gate.afterMs;
    m_pipeline.wakeup.Ring();
}

std::optional<int64_t> CPlayback::GoOnMs() const
{
    // A picture that was played while the screen was busy is not drawn, but the host has been told of it.
    if (m_pipeline.toldMs)
    {
        return m_pipeline.toldMs;
    }
    return m_pipeline.shown ? std::optional(m_pipeline.shown->timeMs) : std::nullopt;
}

void CPlayback::SetDragging(bool isDragging)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.isDragging = isDragging;
    m_pipeline.wakeup.Ring();
}

void CPlayback::SetSpeed(int speed)
{
    const CScopedLock lock(m_pipeline.mutex);
    if (std::exchange(m_pipeline.speed, speed) != speed)
    {
        // The interval to the next picture begins anew at the new speed. If that picture lies 4000
        // ms ahead and the speed becomes 1, it is due 2 s from now, however long it has been
        // waited for.
        m_pipeline.clock->Resume();
        m_pipeline.wantsSilence = true;
        m_pipeline.wakeup.Ring();
    }
}

void CPlayback::Turn(Direction direction)
{
    const CScopedLock lock(m_pipeline.mutex);
    if (std::exchange(m_pipeline.direction, direction) != direction)
    {
        // The gate decides how much is dropped, so `GoOnFromShown` has to come before the turn.
        ++m_pipeline.turns;
        // Who goes on from the shown picture sends the data anew. Others may have sent that of the new direction
        // already.
        m_pipeline.gate.afterMs ? DropUnshown() : DropPictures();
    }
}

void CPlayback::Pause()
{
    CUniqueLock lock(m_pipeline.mutex);
    // The wish holds for one pause and is used up here.
    m_pipeline.owed.firstPicture |= m_bShowsBeforePause.exchange(false);
    BeginHold(&HoldState::paused);
    Settle(lock);
}

void CPlayback::HoldForSteps()
{
    CUniqueLock lock(m_pipeline.mutex);
    BeginHold(&HoldState::stepping);
    Settle(lock);
}

void CPlayback::Resume()
{
    const CScopedLock lock(m_pipeline.mutex);
    EndHold();
}

bool CPlayback::Step()
{
    return ShowNext(&HoldState::stepping);
}

bool CPlayback::ShowNext()
{
    return ShowNext(&HoldState::byGroup);
}

bool CPlayback::ShowNext(bool HoldState::*reason)
{
    // Taken before the pipeline's lock, which the wait below gives back. Without it two callers
    // could take the same step for their own.
    const CScopedLock oneAtATime(m_mtxStep);
    CUniqueLock lock(m_pipeline.mutex);
    // While old data is marked stale the presenter looks at no picture, and the step would wait in
    // vain.
    m_pipeline.staleUntil.reset();
    // The first picture of new data is the one that the step shows.
    m_pipeline.owed.firstPicture = false;
    m_pipeline.owed.step = true;
    BeginHold(reason);

    const uint64_t stepsBefore = m_pipeline.stepsDone;
    // The end of the data counts as an answer just while the step is still owed. Once the
    // presenter has taken it, its picture is on the way and the round is waited for.
    const auto isOver = [&]() QV_REQUIRES(m_pipeline.mutex) {
        return m_pipeline.stepsDone != stepsBefore || m_pipeline.isStopping ||
               (m_pipeline.owed.step && m_pipeline.HasEnded());
    };
    for (int waits = 0; waits < kMaxStepWaits && !IsPresenting(); ++waits)
    {
        // A timeout is not yet a failure. If the step has been taken, it succeeds although its
        // round is not over. If nothing is being decoded, waiting longer is of no use. Otherwise
        // another second begins, up to 10 s in all.
        if (m_pipeline.progress.wait_for(lock, kStepPatience, isOver) || !m_pipeline.owed.step ||
            !m_pipeline.IsAtWork())
        {
            break;
        }
    }
    // A step that is left standing would move the picture after its caller has given up, or has repeated it.
    return !std::exchange(m_pipeline.owed.step, false);
}

bool CPlayback::AwaitRendered(Clock::time_point deadline)
{
    CUniqueLock lock(m_pipeline.mutex);
    const auto isRendered = [&]() QV_REQUIRES(m_pipeline.mutex) {
        // The first flag falls when the picture is planned, before it reaches the screen, so the
        // drawing has to be over as well.
        return !m_pipeline.owesRenderOver && !m_pipeline.isDrawing;
    };
    m_pipeline.progress.wait_until(lock, deadline, [&]() QV_REQUIRES(m_pipeline.mutex) {
        return m_pipeline.isStopping || m_pipeline.HasEnded() || isRendered();
    });
    // Asked again, because the wait also returns at the end of the data, at the stop and at the
    // deadline.
    return !m_pipeline.isStopping && isRendered();
}

bool CPlayback::AwaitPicture(std::optional<int64_t> shownMs, Clock::time_point deadline)
{
    CUniqueLock lock(m_pipeline.mutex);
    const auto isReady = [&]() QV_REQUIRES(m_pipeline.mutex) {
        const std::optional<int64_t> shownNow =
            m_pipeline.shown ? std::optional(m_pipeline.shown->timeMs) : std::nullopt;
        return m_pipeline.NextPicture() != nullptr || shownNow != shownMs;
    };
    m_pipeline.progress.wait_until(lock, deadline, [&]() QV_REQUIRES(m_pipeline.mutex) {
        return m_pipeline.isStopping || m_pipeline.HasEnded() || isReady();
    });
    return !m_pipeline.isStopping && isReady();
}

int CPlayback::Speed() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.speed;
}

Direction CPlayback::GetDirection() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.direction;
}

std::optional<ShownPicture> CPlayback::Shown() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.shown;
}

std::optional<int64_t> CPlayback::GoOnTime() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return GoOnMs();
}

bool CPlayback::IsSkippingFrames() const
{
    const auto isSparse = [](const OutputItem& item) {
        return std::holds_alternative<DecodedPicture>(item) && std::get<DecodedPicture>(item).isSparse;
    };

    // Sparse pictures that are already queued still play after the settings have changed back, so
    // they count too.
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.settings.keyFramesOnly || m_pipeline.settings.skipsBFrames ||
           std::ranges::any_of(m_pipeline.output, isSparse);
}

bool CPlayback::HasEnded() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.HasEnded();
}

bool CPlayback::IsPlayedOut() const
{
    const CScopedLock lock(m_pipeline.mutex);
    m_intake.Lock().AssertHeld(); // It is our pipeline's.
    // The bytes count as played when a round is planned. Its drawing and callbacks may still be
    // running, which the two counters tell: they are equal between rounds.
    return m_intake.UnplayedBytesNow() == 0 && m_pipeline.roundsBegun == m_pipeline.roundsDone;
}

void CPlayback::ExpectNewData()
{
    m_intake.Release();
    CUniqueLock lock(m_pipeline.mutex);
    // The mark ends with a clear, a step or a new clock, and the presenter takes it back when the
    // time is up.
    m_pipeline.staleUntil = Clock::now() + kNewDataPatience;
    Settle(lock);
}

bool CPlayback::ExpectsNewData() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.staleUntil.has_value();
}

void CPlayback::Hold(bool showsFirstNew)
{
    Hold(showsFirstNew, &HoldState::byGroup);
}

void CPlayback::HoldAsPause(bool showsFirstNew)
{
    Hold(showsFirstNew, &HoldState::paused);
}

void CPlayback::Hold(bool showsFirstNew, bool HoldState::*reason)
{
    const CScopedLock lock(m_pipeline.mutex);
    // `lastPlayedMs` is empty from a clear or a turn until the next picture plays, which shows
    // whether the present data has had its picture. Data marked stale is about to be replaced, so
    // its last picture does not count.
    m_pipeline.owed.firstPicture |= showsFirstNew && (m_pipeline.staleUntil || !m_pipeline.lastPlayedMs);
    BeginHold(reason);
}

void CPlayback::Release()
{
    const CScopedLock lock(m_pipeline.mutex);
    // Play goes on if the group's hold was the last one. A pause or frame mode set meanwhile keeps
    // the presenter held.
    if (std::exchange(m_pipeline.hold.byGroup, false) && !m_pipeline.hold.IsHeld())
    {
        GoOn();
    }
}

bool CPlayback::IsPaused() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.hold.paused;
}

bool CPlayback::IsStepping() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.hold.stepping;
}

std::optional<CPlayback::Position> CPlayback::AwaitPosition(Clock::time_point deadline)
{
    CUniqueLock lock(m_pipeline.mutex);
    const auto isKnown = [&]() QV_REQUIRES(m_pipeline.mutex) {
        // A first picture that is still owed will show despite the hold and move the position, so
        // the answer waits until it has passed.
        return (m_pipeline.NextPicture() && !m_pipeline.owed.firstPicture) || m_pipeline.HasEnded();
    };
    m_pipeline.progress.wait_until(lock, deadline,
                                   [&]() QV_REQUIRES(m_pipeline.mutex) { return m_pipeline.isStopping || isKnown(); });
    if (m_pipeline.NextPicture() == nullptr || !m_pipeline.shown)
    {
        return std::nullopt;
    }
    // After a clear or a turn nothing has been played yet, and the shown picture stands in for the
    // last one played.
    return Position{m_pipeline.direction, m_pipeline.lastPlayedMs.value_or(m_pipeline.shown->timeMs),
                    m_pipeline.NextPicture()->picture.timeMs};
}

void CPlayback::ShowThrough(int64_t timeMs)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.owed.throughMs = timeMs;
    m_pipeline.wakeup.Ring();
}

void CPlayback::AwaitShownThrough(Clock::time_point deadline)
{
    CUniqueLock lock(m_pipeline.mutex);
    std::optional<int64_t>& throughMs = m_pipeline.owed.throughMs;
    const auto isThere = [&]() QV_REQUIRES(m_pipeline.mutex) {
        // The presenter takes the time back when it meets a picture beyond it. Without such a
        // picture, the last one played tells that the time is reached.
        return !throughMs ||
               (m_pipeline.lastPlayedMs && Beyond(*m_pipeline.lastPlayedMs, *throughMs, m_pipeline.direction) >= 0);
    };
    m_pipeline.progress.wait_until(lock, deadline, [&]() QV_REQUIRES(m_pipeline.mutex) {
        return m_pipeline.isStopping || m_pipeline.HasEnded() || isThere();
    });
    // Taken back also at the deadline, or later pictures up to that time would still slip through
    // the hold. A round already planned may have one in hand, hence the wait.
    throughMs.reset();
    Settle(lock);
}

// Empties the queues and puts the counts that describe them back to zero in step. What is shown
// and what the host was told stay, since play may go on from there. The raised count of clears
// tells a round under way that its picture belongs to the time before.
void CPlayback::DropUnshown()
{
    ++m_pipeline.clears;
    m_intake.Lock().AssertHeld(); // It is our pipeline's.
    m_intake.Reset();
    m_pipeline.input.Clear();
    m_pipeline.output.clear();
    m_pipeline.pendingEndMarks = 0;
    m_pipeline.inputHasEnded = false;
    m_pipeline.finishedStream.reset();
    m_pipeline.staleUntil.reset();
    m_pipeline.owesRenderOver = true;
    DropPictures();
}

// Leaves the input and the end marks, so the count of pending marks still holds. The clock starts
// afresh, because an interval from a dropped picture to the next one means nothing.
void CPlayback::DropPictures()
{
    std::erase_if(m_pipeline.output,
                  [](const OutputItem& item) { return std::holds_alternative<DecodedPicture>(item); });
    m_pipeline.undrawn.reset();
    m_pipeline.sound.Clear();
    m_pipeline.wantsSilence = true;
    m_pipeline.lastPlayedMs.reset();
    m_pipeline.owed.throughMs.reset();
    m_pipeline.clock->Rebase();
    m_pipeline.WakeAll();
}

void CPlayback::BeginHold(bool HoldState::*reason)
{
    // Read before the new reason is set: a second reason on top of a hold has no sound left to
    // silence.
    m_pipeline.wantsSilence |= !m_pipeline.hold.IsHeld();
    m_pipeline.hold.*reason = true;
    m_pipeline.wakeup.Ring();
}

void CPlayback::EndHold()
{
    if (std::exchange(m_pipeline.hold, {}).IsHeld())
    {
        GoOn();
    }
}

void CPlayback::GoOn()
{
    // In play the next picture comes anyway, and an owed one would show ahead of its time. The
    // clock counts from now, so the length of the hold is not taken for lateness.
    m_pipeline.owed.firstPicture = false;
    m_pipeline.clock->Resume();
    m_pipeline.wakeup.Ring();
}

void CPlayback::Settle(CUniqueLock& lock)
{
    // The round under way may have been planned before the change, so the one after it has to end
    // too. With 7 rounds begun and 6 done, this waits until 8 are done.
    AwaitRounds(lock, m_pipeline.roundsBegun + 1);
}

void CPlayback::AwaitRounds(CUniqueLock& lock, uint64_t rounds)
{
    // A sleeping presenter would begin no round, and the count would not move.
    m_pipeline.wakeup.Ring();
    if (!IsPresenting())
    {
        m_pipeline.progress.wait_for(lock, kSettlePatience, [&]() QV_REQUIRES(m_pipeline.mutex) {
            return m_pipeline.isStopping || m_pipeline.roundsDone >= rounds;
        });
    }
}

} // namespace FRAMIX
