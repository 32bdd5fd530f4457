#pragma once

#include "Common/Guarded.h"
#include "PlayerCore/BackgroundTask.h"
#include "PlayerCore/Hold/ModeState.h"

namespace QuorvidPluginManager
{

/// What the way back to play asks of its player, on the resume thread.
class IResumingPlayer
{
public:
    enum class Try
    {
        Resumed,
        Refused, ///< With the source's code.
        NotOwed, ///< The player stops, or the source need not go on any more: it plays, or is held or moved anew.
    };

    /// Asks the source once to go on, under the player's control lock.
    virtual Try TryToResumeSource(int& error) = 0;
    /// The source has refused every try: the host is told once, and what came before plays out.
    virtual void GiveUpSource(int error) = 0;

protected:
    ~IResumingPlayer() = default;
};

/// The player's hold: its pause and frame mode, with the directions and the source's pause that go with them, which
/// only `Change` changes, by `JudgeMode` (ModeRules.cpp); and the one way by which a held source is asked to go on. The
/// decoder's hold follows what is judged here. Thread-safe.
class CHold
{
public:
    ModeState Now() const { return m_mode.Load(); }
    /// Judges the event and changes the state in one step. A caller that acts outside the lock acts on the answer.
    ModeActions Change(const ModeEvent& event);

    /// The source is held by the host or by the flow control.
    bool HoldsSource() const { return Now().m_bStreamPause; }

    /// Every way back to play comes here. A held source is asked on a thread of its own, at once and again after each
    /// refusal, until it goes on or need not; after its tries the player gives it up. Returns at once, false if no
    /// thread could be had.
    [[nodiscard]] bool ResumeSource(IResumingPlayer& player);
    /// Ends the asking, as a pause of the source does.
    void StopAsking() { m_resume.Cancel(); }
    /// Ends the asking, and waits for it. Not from the resume thread.
    void Join() { m_resume.Join(); }

private:
    static void AskForResume(IResumingPlayer& player, const CCancelToken& token);

    Guarded<ModeState> m_mode;
    CBackgroundTask m_resume{"qv-resume"};
};

} // namespace QuorvidPluginManager
