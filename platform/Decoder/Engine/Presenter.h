#pragma once

#include "Decoder/Engine/Pipeline.h"

namespace FRAMIX
{

/// Plays a pipeline's pictures when they are due, draws them, and hands them and the sound to the audience. It is the
/// body of one thread.
///
/// Every picture is played. Above normal speed, in catching up with a sync group and under the host's limit, one that
/// follows the last drawing too closely is drawn only if no newer one is played meanwhile.
class CPresenter
{
public:
    explicit CPresenter(Pipeline& pipeline) : m_pipeline(pipeline) {}

    /// Returns when the pipeline stops.
    void Run();

private:
    /// What is decided under the pipeline's lock, and then done outside it.
    struct Round
    {
        std::optional<Picture> played;
        std::optional<Picture> drawn;
        std::vector<CodedFramePtr> sound;
        bool isAudible = false;
        bool silences = false;
        bool isStep = false;
        bool isFirstPicture = false;
        bool endsRendering = false; ///< It draws the first picture since a start, a clear or a seek.
        int frameRate = 0;
        uint64_t clears = 0;
        std::optional<Clock::duration> sleep; ///< How long there is nothing to do, if that is known.

        void WakeIn(Clock::duration time) { sleep = std::min(sleep.value_or(time), time); }
    };

    void Perform(const Round& round);
    void Draw(const Round& round);
    bool IsStopping() const;

    Round Plan() QV_REQUIRES(m_pipeline.mutex);
    void PassMarksAndHiddenPictures() QV_REQUIRES(m_pipeline.mutex);
    void PassEndMark(const EndMark& mark) QV_REQUIRES(m_pipeline.mutex);
    bool IsStale(Round& round) QV_REQUIRES(m_pipeline.mutex);
    bool TakeIfOwed(const DecodedPicture& next, Round& round) QV_REQUIRES(m_pipeline.mutex);
    bool AskClock(const DecodedPicture& next, Round& round) QV_REQUIRES(m_pipeline.mutex);
    void NoteGroupWait(const DecodedPicture& next, Round& round) QV_REQUIRES(m_pipeline.mutex);
    void TellClockOfNoPicture(bool isStale) QV_REQUIRES(m_pipeline.mutex);
    void Play(Round& round, bool isOwed) QV_REQUIRES(m_pipeline.mutex);
    void PlanDrawing(Round& round, bool atOnce) QV_REQUIRES(m_pipeline.mutex);
    void NoteShown(const DecodedPicture& decoded, Round& round) QV_REQUIRES(m_pipeline.mutex);
    void Conclude(const Round& round) QV_REQUIRES(m_pipeline.mutex);
    int64_t MaxGapMs(const DecodedPicture& next) const QV_REQUIRES(m_pipeline.mutex);
    Clock::duration DrawInterval() const QV_REQUIRES(m_pipeline.mutex);

    Pipeline& m_pipeline;
    Clock::time_point m_lastDrawn;
    bool m_bLastWasKey = false;
    bool m_bCatchingUp = false;
    int m_iFrameRate = 0;
    std::optional<Clock::time_point> m_longWaitAt; ///< When waiting for the sync group becomes worth a state.
    bool m_bRaisedGroupWait = false;
    StateMode m_playedIn; ///< The mode in which the last picture played: a stream's end, met after it, is of that.
};

} // namespace FRAMIX
