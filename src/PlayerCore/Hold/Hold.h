#pragma once

#include "Common/Guarded.h"
#include "PlayerCore/BackgroundTask.h"
#include "PlayerCore/Hold/ModeState.h"
#include "quorvid/codes.h"

#include <functional>
#include <optional>

class LogContext;

namespace QuorvidPluginManager
{

/// What only the player can do for its hold: it owns the source, the flow control and the host's callbacks.
class IHeldSource
{
public:
    virtual const LogContext& HoldLog() const = 0;
    /// Asks the source once to pause or to go on. A refusal's code goes to `code`.
    virtual bool AskTakeStream(bool pause, int& code) = 0;
    /// Runs `step` under the player's control lock while the player plays on; answers false, and runs nothing, where
    /// it stops or the lock could not be had.
    virtual bool WhilePlaying(const std::function<void()>& step) = 0;
    /// Within `WhilePlaying`: whether the flow control would let a held source go on now.
    virtual bool FlowOwesPlay() = 0;
    /// The source has refused every try: the host is told once, and what came before plays out.
    virtual void GiveUpSource(int error) = 0;

protected:
    ~IHeldSource() = default;
};

/// The player's hold: its pause and frame mode, with the directions and the source's pause that go with them, which
/// only `Change` changes, by `JudgeMode` (ModeRules.cpp); and the one path by which the source is held and asked to go
/// on. The decoder's hold follows what is judged here. Thread-safe.
class CHold
{
public:
    ModeState Now() const { return m_mode.Load(); }
    /// Judges the event and changes the state in one step. A caller that acts outside the lock acts on the answer.
    ModeActions Change(const ModeEvent& event);
    /// Judges the event, lets `refuse` look at what it plans outside the lock (it may ask what must not be asked under
    /// it), and changes the state only if it is still the one judged on: otherwise it judges again. Answers the
    /// refusal, or QV_OK with the actions in `actions`.
    template <class Refuse>
    [[nodiscard]] int ChangeUnlessRefused(const ModeEvent& event, Refuse refuse, ModeActions& actions)
        QV_NO_THREAD_SAFETY_ANALYSIS; // `refuse` may need the caller's locks, which the analysis cannot follow here.

    /// The source is held by the host or by the flow control.
    bool HoldsSource() const { return Now().m_bStreamPause; }

    /// The flow control's order, and every other that holds the source or lets it go. A held source is not asked to
    /// pause again; every way back to play comes here, and returns at once.
    void PauseSource(IHeldSource& source, bool pause);
    /// The host's pause, where the source follows it: a pause is asked each time. Answers whether the source has
    /// taken it.
    bool FollowHostPause(IHeldSource& source, bool pause);
    /// Ends the asking, and waits for it. Not from the resume thread.
    void Join() { m_resume.Join(); }

private:
    enum class Try
    {
        Resumed,
        Refused, ///< With the source's code.
        NotOwed, ///< The player stops, or the source need not go on any more: it plays, or is held or moved anew.
    };

    std::optional<ModeActions> ChangeIfStill(const ModeState& judgedOn, const ModeEvent& event);
    /// Asks the source once, and records what it has taken.
    bool AskSource(IHeldSource& source, bool pause, int& code);
    bool AskToHold(IHeldSource& source);
    /// A held source is asked on a thread of its own, at once and again after each refusal, until it goes on or need
    /// not; after its tries the player gives it up.
    void ResumeSource(IHeldSource& source);
    void AskForResume(IHeldSource& source, const CCancelToken& token);
    Try TryToResume(IHeldSource& source, int& error);

    Guarded<ModeState> m_mode;
    CBackgroundTask m_resume{"qv-resume"};
};

template <class Refuse>
int CHold::ChangeUnlessRefused(const ModeEvent& event, Refuse refuse, ModeActions& actions) QV_NO_THREAD_SAFETY_ANALYSIS
{
    for (;;)
    {
        const ModeState judgedOn = Now();
        if (const int refusal = refuse(JudgeMode(judgedOn, event).actions); refusal != QV_OK)
        {
            return refusal;
        }
        if (const std::optional<ModeActions> changed = ChangeIfStill(judgedOn, event))
        {
            actions = *changed;
            return QV_OK;
        }
    }
}

} // namespace QuorvidPluginManager
