#pragma once

#include "Decoder/Engine/Intake.h"
#include "Decoder/Engine/Pipeline.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <atomic>

namespace FRAMIX
{

/// One run of an engine, from a start to its stop: a pipeline, its two threads, and the controls. Any thread may call
/// it, also after the stop, when the calls have no effect.
class CPlayback
{
public:
    /// Where a member of a sync group stands.
    struct Position
    {
        Direction direction = Direction::Forward;
        int64_t playedMs = 0;
        int64_t nextMs = 0;
    };

    CPlayback(PlaySetup setup, CScreen& screen, const CAudience& audience);

    // For the engine

    /// False if there is no thread to be had.
    [[nodiscard]] bool Launch();
    /// Nothing is drawn or raised after it has returned. A picture callback may still be running.
    void Halt();
    void Join();
    bool IsPresenting() const { return m_presenter.IsCurrent(); }
    void Wake() { m_pipeline.wakeup.Ring(); }
    void Configure(const PlaySettings& settings);
    /// Null gives it a clock of its own.
    void SetClock(std::shared_ptr<CPlayClock> clock);

    /// Raises a state in its order among the others.
    void Raise(int state, int code = 0);

    // Input

    CIntake& Intake() { return m_intake; }
    /// Drops all that has not been shown.
    void Clear();
    /// The same; in a pause or in frame mode the first picture of the new data then shows and holds.
    void ClearAndPreRoll();
    /// Play begins at or beyond this time; without one, with the first picture.
    void StartFrom(std::optional<int64_t> timeMs);
    /// Play begins with the picture that the request names. It takes its place in the input.
    void StartWith(InputItem request);
    /// Play goes on beyond the last picture played, which is the shown one or a later one that was not drawn, or beyond
    /// the shown one after sparse play, or else wherever the start time says.
    void GoOnFromShown(bool goesOn);
    void SetDragging(bool isDragging);

    // Play

    void SetSpeed(int speed);
    /// In the present direction it does nothing.
    void Turn(Direction direction);
    /// Once it returns, the picture changes no more but for one that `ShowBeforePause` has asked for.
    void Pause();
    /// Ends the pause and frame mode, and any other hold.
    void Resume();
    /// Enters frame mode, and returns when the next picture shows. False if none comes soon.
    [[nodiscard]] bool Step();
    /// Enters frame mode as `Pause` holds, with no step.
    void HoldForSteps();
    void ShowBeforePause(bool shows) { m_bShowsBeforePause = shows; }
    /// Waits until a picture is ready to show, or one other than that of `shownMs` shows. False at the end of the
    /// data, at the stop, or at the deadline.
    [[nodiscard]] bool AwaitPicture(std::optional<int64_t> shownMs, Clock::time_point deadline);
    /// Waits until the first picture after the last start or clear has been shown. False at the end of the data, at the
    /// stop, or at the deadline.
    [[nodiscard]] bool AwaitRendered(Clock::time_point deadline);
    bool IsPaused() const;
    bool IsStepping() const;

    int Speed() const;
    Direction GetDirection() const;
    std::optional<ShownPicture> Shown() const;
    /// The time that play goes on from after a clear or a turn: that of the last picture played, drawn or not, or
    /// else that of the shown picture.
    std::optional<int64_t> GoOnTime() const;
    bool IsSkippingFrames() const;
    bool HasEnded() const;
    /// Every byte of input has been played or passed over, and the presenter is done with its pictures.
    bool IsPlayedOut() const;

    // For the sync group and the file player. Only the group's pause is a pause.

    /// What is queued waits, and the other members with it, until this one has been cleared or told to go on.
    void ExpectNewData();
    bool ExpectsNewData() const;
    /// With `showsFirstNew`, a member that has shown nothing since its data was renewed still shows one picture.
    void Hold(bool showsFirstNew);
    /// The same, as a pause: the group's, or one in which the file player begins.
    void HoldAsPause(bool showsFirstNew);
    /// Ends what `Hold` began. A pause or frame mode holds on.
    void Release();
    /// Holds play as `Hold` does, and returns when the next picture shows. False if none comes soon.
    [[nodiscard]] bool ShowNext();
    /// Waits for the next picture. Nothing if none comes, or none has been played.
    std::optional<Position> AwaitPosition(Clock::time_point deadline);
    /// Shows the pictures up to that time, although it is held.
    void ShowThrough(int64_t timeMs);
    void AwaitShownThrough(Clock::time_point deadline);

private:
    std::optional<int64_t> GoOnMs() const QV_REQUIRES(m_pipeline.mutex);
    void DropUnshown() QV_REQUIRES(m_pipeline.mutex);
    void DropPictures() QV_REQUIRES(m_pipeline.mutex);
    void Clear(bool preRolls);
    void Hold(bool showsFirstNew, bool HoldState::*reason);
    bool ShowNext(bool HoldState::*reason);
    void BeginHold(bool HoldState::*reason) QV_REQUIRES(m_pipeline.mutex);
    void EndHold() QV_REQUIRES(m_pipeline.mutex);
    void GoOn() QV_REQUIRES(m_pipeline.mutex);
    /// Waits until the presenter has followed what was just changed, or a callback keeps it for too long. `lock` holds
    /// the pipeline's lock, which the wait gives back for a while.
    void Settle(CUniqueLock& lock) QV_REQUIRES(m_pipeline.mutex);
    /// The same, until the presenter has done so many rounds.
    void AwaitRounds(CUniqueLock& lock, uint64_t rounds) QV_REQUIRES(m_pipeline.mutex);

    Pipeline m_pipeline;
    CIntake m_intake;

    CMutex m_mtxStep{ELockRank::Step}; ///< One step at a time. Comes before the pipeline's lock.
    // Set without a lock by the callers; a pause takes it under the pipeline's.
    std::atomic<bool> m_bShowsBeforePause = false;

    XRT_Thread m_decoder;
    XRT_Thread m_presenter;
};

} // namespace FRAMIX
