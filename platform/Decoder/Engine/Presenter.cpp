/*
 * Takes decoded pictures from the pipeline's output and brings them to the screen and the
 * audience, round by round on one thread. `Plan` decides under the lock what is played, drawn and
 * heard, `Perform` does it without the lock, and `Conclude` takes the lock again to raise states
 * and count the round. To play a picture and to draw it are two things: a played one waits in
 * `undrawn`, and is replaced if the next one plays before the screen may be used again. Between
 * rounds with nothing to play or draw, the thread sleeps until it is rung or something falls due.
 */
#include "Decoder/Engine/Presenter.h"

#include "Decoder/Codes.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

#include <cmath>
#include <utility>

namespace FRAMIX
{
namespace
{

using namespace std::chrono_literals;

/// No screen shows more pictures than this allows.
constexpr Clock::duration kFastDrawInterval = 8ms;
/// Beyond its own frame interval.
constexpr Clock::duration kLongGroupWait = 1s;

/// Longer gaps are jumps in time. Key frames that are played alone lie further apart than other pictures.
constexpr int64_t kMaxGapMs = 5000;
constexpr int64_t kMaxKeyFrameGapMs = 30000;

/// Sound is handed over so long before it is due, and still when it has begun so long ago.
constexpr int64_t kSoundLeadMs = 80;
constexpr int64_t kSoundLagMs = 40;
constexpr Container::TimeSpan kAllTimes{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};

constexpr double kMsPerSecond = 1000;

} // namespace

void CPresenter::Run()
{
    CUniqueLock lock(m_pipeline.mutex);
    while (!m_pipeline.isStopping)
    {
        const Round round = Plan();
        // Counted under the same lock as the plan, so a control that changes the state can tell
        // which rounds have seen the change.
        ++m_pipeline.roundsBegun;
        lock.unlock();

        Perform(round);

        lock.lock();
        Conclude(round);
        // After a picture the next round follows at once, since another may be due already.
        if (!round.played && !round.drawn && !m_pipeline.isStopping)
        {
            lock.unlock();
            m_pipeline.wakeup.Sleep(round.sleep);
            lock.lock();
        }
    }
    m_pipeline.clock->NoteAbsent(&m_pipeline.wakeup);
}

CPresenter::Round CPresenter::Plan()
{
    // The wish for silence is taken, so one round passes it on. The count of clears is kept to be
    // compared when the round ends.
    Round round{.isAudible = m_pipeline.speed == QV_SPEED_NORMAL && !m_pipeline.hold.IsHeld() && !m_pipeline.isDragging,
                .silences = std::exchange(m_pipeline.wantsSilence, false),
                .clears = m_pipeline.clears};
    // Comes first, so that the front of the queue is then a picture that may show, or an end mark
    // that has to wait.
    PassMarksAndHiddenPictures();

    const bool isStale = IsStale(round);
    const DecodedPicture* const next = isStale ? nullptr : m_pipeline.NextPicture();
    const bool isOwed = next != nullptr && TakeIfOwed(*next, round);
    // A held picture that nobody is owed is treated like none at all, which lets the other members
    // go on without us.
    if (!isOwed && (next == nullptr || m_pipeline.hold.IsHeld()))
    {
        TellClockOfNoPicture(isStale);
    }
    else if (isOwed || AskClock(*next, round))
    {
        Play(round, isOwed);
    }

    // When held, or at the end, there may be no later picture to bring the screen up to date, so
    // this one does not wait for the draw interval.
    PlanDrawing(round, isOwed || m_pipeline.hold.IsHeld() || m_pipeline.IsAtEndMark());
    if (m_pipeline.IsLive())
    {
        round.sound = m_pipeline.sound.Take(kAllTimes);
    }
    round.frameRate = m_iFrameRate;
    return round;
}

// An urgent picture passes the gate whatever its time. Each item taken off makes room, so the
// decoder is woken for it.
void CPresenter::PassMarksAndHiddenPictures()
{
    while (!m_pipeline.output.empty())
    {
        if (const DecodedPicture* next = m_pipeline.NextPicture())
        {
            if (next->isUrgent || !m_pipeline.gate.Hides(next->picture.timeMs, m_pipeline.direction))
            {
                return;
            }
        }
        else if (m_pipeline.undrawn || (m_pipeline.hold.IsHeld() && m_pipeline.setup.ending == Ending::RaisedInPlay))
        {
            return; // The last picture shows before its stream ends.
        }
        else
        {
            PassEndMark(std::get<EndMark>(m_pipeline.output.front()));
        }
        m_pipeline.output.pop_front();
        m_pipeline.decoderMayGo.notify_one();
    }
}

void CPresenter::PassEndMark(const EndMark& mark)
{
    --m_pipeline.pendingEndMarks;
    // The mark may come after a picture with a higher offset, and the count of played bytes must
    // not go back.
    m_pipeline.playedBytes = std::max(m_pipeline.playedBytes, mark.endOffset);
    // Several marks of one stream raise its end once, until another picture plays or a clear
    // forgets it.
    if (m_pipeline.setup.ending != Ending::Silent && !m_pipeline.isDragging &&
        m_pipeline.finishedStream != mark.streamId)
    {
        m_pipeline.finishedStream = mark.streamId;
        // A step that shows the last picture has met the end, even where play goes on before it is passed.
        m_pipeline.RaiseIn(m_pipeline.lastPlayedMs ? m_playedIn : m_pipeline.Mode(), kStateFinished, mark.streamId);
    }
}

bool CPresenter::IsStale(Round& round)
{
    std::optional<Clock::time_point>& until = m_pipeline.staleUntil;
    if (!until)
    {
        return false;
    }
    const Clock::duration left = *until - Clock::now();
    if (left <= 0s)
    {
        // The new data has not come in time, so what is queued plays after all.
        until.reset();
        return false;
    }
    round.WakeIn(left);
    return true;
}

bool CPresenter::TakeIfOwed(const DecodedPicture& next, Round& round)
{
    OwedPictures& owed = m_pipeline.owed;
    // In forward play through 5000 ms, pictures at 4960 and 5000 pass. One at 5040 takes the time
    // back and is held.
    if (owed.throughMs && Beyond(next.picture.timeMs, *owed.throughMs, m_pipeline.direction) > 0)
    {
        owed.throughMs.reset();
    }
    // These reasons come before the step and leave it owed, so an urgent picture does not use up
    // the step that a caller waits for.
    if (std::exchange(owed.firstPicture, false) || next.isUrgent || owed.throughMs)
    {
        return true;
    }
    round.isStep = std::exchange(owed.step, false);
    return round.isStep;
}

bool CPresenter::AskClock(const DecodedPicture& next, Round& round)
{
    if (m_pipeline.IsLive() || m_pipeline.settings.showsAtOnce)
    {
        // Without the clock we pass no turn on, and the other members must not wait for us.
        m_pipeline.clock->NoteAbsent(&m_pipeline.wakeup);
        return true;
    }

    using Verdict = CPlayClock::Verdict;
    const Verdict verdict = m_pipeline.clock->Ask(
        &m_pipeline.wakeup, {next.picture.timeMs, m_pipeline.direction, m_pipeline.speed, MaxGapMs(next)});
    if (verdict.askAgainIn)
    {
        round.WakeIn(*verdict.askAgainIn);
    }
    if (verdict.kind == Verdict::NotItsTurn)
    {
        NoteGroupWait(next, round);
    }
    // An overdue picture plays at once. While we catch up, `DrawInterval` keeps the screen from
    // being asked for every one of them.
    m_bCatchingUp = verdict.kind == Verdict::Overdue;
    return verdict.kind == Verdict::Due || verdict.kind == Verdict::Overdue;
}

void CPresenter::NoteGroupWait(const DecodedPicture& next, Round& round)
{
    const Clock::time_point now = Clock::now();
    if (!m_longWaitAt)
    {
        // The time of the report is fixed at the first refusal and kept over the rounds. With the
        // last picture at 1000 ms, the next at 3000 ms and speed 1, the gap takes 1 s, and the
        // wait is reported after 2 s.
        const int64_t gapMs = std::abs(next.picture.timeMs - m_pipeline.lastPlayedMs.value_or(next.picture.timeMs));
        m_longWaitAt = now + kLongGroupWait + AtSpeed(std::min(gapMs, MaxGapMs(next)), m_pipeline.speed);
    }
    if (now < *m_longWaitAt)
    {
        // The clock may give no time to ask again, so the presenter has to wake by itself to
        // report.
        round.WakeIn(*m_longWaitAt - now);
    }
    else if (!std::exchange(m_bRaisedGroupWait, true))
    {
        m_pipeline.Raise(kStateGroupWait);
    }
}

void CPresenter::TellClockOfNoPicture(bool isStale)
{
    m_longWaitAt.reset();
    if (isStale)
    {
        // Without a last time we come before every other member, whatever the time of its picture,
        // until the new data is there or their patience ends.
        m_pipeline.clock->NoteStarved(&m_pipeline.wakeup, std::nullopt, m_pipeline.direction);
    }
    else if (m_pipeline.hold.IsHeld() || m_pipeline.isDragging || m_pipeline.HasEnded())
    {
        m_pipeline.clock->NoteAbsent(&m_pipeline.wakeup);
    }
    else
    {
        // Here the others wait with pictures beyond our last one, since ours may come before
        // theirs.
        m_pipeline.clock->NoteStarved(&m_pipeline.wakeup, m_pipeline.lastPlayedMs, m_pipeline.direction);
    }
}

void CPresenter::Play(Round& round, bool isOwed)
{
    // Replaces a picture that was played but not drawn. It is moved out before the pop, and the
    // reference stays good, as `undrawn` is not touched again here.
    const DecodedPicture& decoded =
        m_pipeline.undrawn.emplace(std::get<DecodedPicture>(std::move(m_pipeline.output.front())));
    m_pipeline.output.pop_front();
    m_pipeline.decoderMayGo.notify_one();

    const int64_t timeMs = decoded.picture.timeMs;
    const int64_t gapMs = std::abs(timeMs - m_pipeline.lastPlayedMs.value_or(timeMs));
    if (decoded.frameRate > 0)
    {
        // Without a rate from the stream the distance of two pictures gives it: 40 ms make 25 per
        // second. Key frames and sparse pictures are left out, because frames may be missing
        // before them.
        m_iFrameRate = decoded.frameRate;
    }
    else if (gapMs > 0 && !decoded.isKey && !decoded.isSparse)
    {
        m_iFrameRate = static_cast<int>(std::lround(kMsPerSecond / static_cast<double>(gapMs)));
    }
    if (isOwed)
    {
        // An owed picture has not asked the clock, which has to learn where play now stands.
        m_pipeline.clock->Place(timeMs, m_pipeline.direction);
    }
    if (!m_pipeline.IsLive() && m_pipeline.direction == Direction::Forward)
    {
        const DecodedPicture* const next = m_pipeline.NextPicture();
        // For a picture at 1000 ms with the next at 1040, sound from 960 to 1120 ms is taken. With
        // no next picture, or one that lies earlier, it ends at 1080. A jump ahead counts for 5 s
        // at most.
        const int64_t untilMs = std::clamp(next != nullptr ? next->picture.timeMs : timeMs, timeMs, timeMs + kMaxGapMs);
        round.sound = m_pipeline.sound.Take({timeMs - kSoundLagMs, untilMs + kSoundLeadMs}, m_pipeline.playedBytes);
    }

    round.played = decoded.picture;
    m_pipeline.lastPlayedMs = timeMs;
    // Kept for the end mark, which may be passed after the mode has changed.
    m_playedIn = m_pipeline.Mode();
    // Past a picture of sparse play lie frames that were never played, drawn or not.
    m_pipeline.toldMs = decoded.isSparse ? std::nullopt : std::optional(timeMs);
    // The gate is for the first picture of a start. Left in place, it could hide later ones.
    m_pipeline.gate = {};
    m_pipeline.finishedStream.reset();
    m_bLastWasKey = decoded.isKey;
    m_longWaitAt.reset();
    if (std::exchange(m_bRaisedGroupWait, false))
    {
        m_pipeline.Raise(kStateGroupResume);
    }
}

void CPresenter::PlanDrawing(Round& round, bool atOnce)
{
    if (!m_pipeline.undrawn)
    {
        return;
    }
    const Clock::duration early = m_lastDrawn + DrawInterval() - Clock::now();
    // Drawn 3 ms ago with an interval of 8 ms, the screen is free in 5 ms. The picture stays in
    // `undrawn` until then, and the first one after a start or clear does not wait.
    if (early > 0s && !atOnce && !m_pipeline.owesRenderOver)
    {
        round.WakeIn(early);
        return;
    }
    // Reads the picture's data, so it comes before the move.
    NoteShown(*m_pipeline.undrawn, round);
    round.drawn = std::move(m_pipeline.undrawn->picture);
    m_pipeline.undrawn.reset();
    // Set under the lock, before the drawing begins, so that `Halt` cannot miss a picture on its
    // way.
    m_pipeline.isDrawing = true;
}

void CPresenter::NoteShown(const DecodedPicture& decoded, Round& round)
{
    const Picture& picture = decoded.picture;
    const Reduction* const reduction = picture.reduction.get();
    round.isFirstPicture = !m_pipeline.shown;
    m_pipeline.shown = {.timeMs = picture.timeMs,
                        .firstTimeMs = m_pipeline.shown ? m_pipeline.shown->firstTimeMs : picture.timeMs,
                        .width = reduction != nullptr ? reduction->width : picture.width,
                        .height = reduction != nullptr ? reduction->height : picture.height,
                        .frameRate = m_iFrameRate};
    // Backward, and with B-frames, the last pack's picture is not the last to show: that pack counts with its end mark.
    if (m_pipeline.pendingEndMarks == 0 || decoded.endOffset != m_pipeline.endMarkOffset)
    {
        m_pipeline.playedBytes = std::max(m_pipeline.playedBytes, decoded.endOffset);
    }
    round.endsRendering = std::exchange(m_pipeline.owesRenderOver, false);
}

// Silence goes before sound, or it would void the sound of this same round. A picture can be
// played without being drawn, so the two are told apart, and the stop is looked for before each.
void CPresenter::Perform(const Round& round)
{
    const CAudience& audience = m_pipeline.audience;
    Draw(round);
    if (round.silences)
    {
        audience.TellSilence();
    }
    audience.TellSound(round.sound, round.isAudible);
    if (round.played && !IsStopping())
    {
        audience.TellPlayed(*round.played, round.frameRate);
    }
    // A callback may have stopped the stream.
    if (round.drawn && !IsStopping())
    {
        audience.TellShown(*round.drawn);
    }
}

void CPresenter::Draw(const Round& round)
{
    // Stands if memory runs out before the screen can answer, and is then raised as the error.
    int code = kErrorResource;
    try
    {
        // A round without a picture still gives the screen the chance to repair itself.
        code = round.drawn ? m_pipeline.screen.Show(*round.drawn) : m_pipeline.screen.RepairDamage();
    }
    catch (const std::bad_alloc&)
    {
        // A window may be larger than memory allows. The stop waits for us, so we go on.
    }
    if (round.drawn)
    {
        m_lastDrawn = Clock::now();
    }

    const CScopedLock lock(m_pipeline.mutex);
    // Cleared after a failure too, since `Halt` waits for it without a limit.
    m_pipeline.isDrawing = false;
    m_pipeline.progress.notify_all();
    if (code != 0)
    {
        m_pipeline.Raise(kStateRuntimeError, code);
    }
}

void CPresenter::Conclude(const Round& round)
{
    if (round.isFirstPicture)
    {
        m_pipeline.Raise(kStateFirstPicture);
        m_pipeline.Raise(kStateFirstScreenReport, 0, m_pipeline.reports.FirstScreenText());
    }
    // If a clear came while we were drawing, the picture belongs to the old data, and the debt
    // that the clear renewed is left for the new one.
    if (round.endsRendering && round.clears == m_pipeline.clears)
    {
        m_pipeline.Raise(kStateRenderOver);
    }
    if (round.drawn)
    {
        m_pipeline.RaiseQualityReportIfDue();
    }
    // Counted after the drawing and the callbacks, so a caller that waits for its step returns
    // when the picture has been shown.
    m_pipeline.stepsDone += round.isStep ? 1 : 0;
    ++m_pipeline.roundsDone;
    m_pipeline.progress.notify_all();
}

bool CPresenter::IsStopping() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_pipeline.isStopping;
}

int64_t CPresenter::MaxGapMs(const DecodedPicture& next) const
{
    // Key frames 10 s apart are waited for when they follow each other, while the same gap before
    // any other picture is a jump.
    return next.isKey && m_bLastWasKey ? kMaxKeyFrameGapMs : kMaxGapMs;
}

Clock::duration CPresenter::DrawInterval() const
{
    const int maxRate = m_pipeline.settings.maxDrawRate;
    const bool isFast = m_pipeline.speed > QV_SPEED_NORMAL || m_bCatchingUp;
    // The longer of the two limits holds: at most 25 pictures per second make 40 ms, also in fast
    // play. With neither limit the interval is zero, and no picture waits for the screen.
    return std::max(maxRate > 0 ? Clock::duration(1s) / maxRate : 0s, isFast ? kFastDrawInterval : 0s);
}

} // namespace FRAMIX
