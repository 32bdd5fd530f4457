#include "PlayerCore/Hold/Hold.h"

#include "quorvid/codes.h"

#include <chrono>

namespace QuorvidPluginManager
{
namespace
{

/// A resume that the source refuses is asked again this often, and this many times, before the host hears that the
/// stream has failed: a source that cannot go on is no different to the host from one that could not begin.
constexpr std::chrono::milliseconds kResumeRetryPeriod{250};
constexpr int kResumeTries = 20;

} // namespace

ModeActions CHold::Change(const ModeEvent& event)
{
    return m_mode.Update([&](ModeState& state) {
        const ModeStep step = JudgeMode(state, event);
        state = step.state;
        return step.actions;
    });
}

bool CHold::ResumeSource(IResumingPlayer& player)
{
    return !HoldsSource() || m_resume.Start([&player](const CCancelToken& token) { AskForResume(player, token); });
}

void CHold::AskForResume(IResumingPlayer& player, const CCancelToken& token)
{
    int error = QV_OK;
    for (int tries = 0; tries < kResumeTries; ++tries)
    {
        if (tries > 0 && !token.Sleep(kResumeRetryPeriod))
        {
            return;
        }
        switch (player.TryToResumeSource(error))
        {
        case IResumingPlayer::Try::Resumed:
        case IResumingPlayer::Try::NotOwed:
            return;
        case IResumingPlayer::Try::Refused:
            break;
        }
    }
    player.GiveUpSource(error);
}

} // namespace QuorvidPluginManager
