#include "PlayerCore/Hold/Hold.h"

#include "Common/LogContext.h"

#include <chrono>
#include <utility>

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

std::optional<ModeActions> CHold::ChangeIfStill(const ModeState& judgedOn, const ModeEvent& event)
{
    return m_mode.Update([&](ModeState& state) -> std::optional<ModeActions> {
        if (state != judgedOn)
        {
            return std::nullopt;
        }
        const ModeStep step = JudgeMode(state, event);
        state = step.state;
        return step.actions;
    });
}

void CHold::PauseSource(IHeldSource& source, bool pause)
{
    if (!pause)
    {
        ResumeSource(source);
        return;
    }
    m_resume.Cancel();
    if (!HoldsSource())
    {
        static_cast<void>(AskToHold(source));
    }
}

bool CHold::FollowHostPause(IHeldSource& source, bool pause)
{
    if (!pause)
    {
        ResumeSource(source);
        return true;
    }
    m_resume.Cancel();
    if (!AskToHold(source))
    {
        return false;
    }
    LOG_INFO(source.HoldLog(), "[iHandle=%d, bPause:%d] PauseTakeStream End.", source.HoldLog().Handle(), pause);
    return true;
}

bool CHold::AskSource(IHeldSource& source, bool pause, int& code)
{
    const bool done = source.AskTakeStream(pause, code);
    if (done)
    {
        Change({.kind = ModeEventKind::SourceHeld, .on = pause});
    }
    LOG_INFO(source.HoldLog(), "[ihandle=%d] PauseTakeStream is %s.", source.HoldLog().Handle(),
             done ? "succeed" : "failed");
    return done;
}

bool CHold::AskToHold(IHeldSource& source)
{
    int code = QV_OK;
    return AskSource(source, true, code);
}

void CHold::ResumeSource(IHeldSource& source)
{
    if (HoldsSource() && !m_resume.Start([this, &source](const CCancelToken& token) { AskForResume(source, token); }))
    {
        LOG_WARN(source.HoldLog(), QV_ERR_UNSUPPORTED, "[ihandle=%d] The source could not be asked to go on.",
                 source.HoldLog().Handle());
    }
}

void CHold::AskForResume(IHeldSource& source, const CCancelToken& token)
{
    int error = QV_OK;
    for (int tries = 0; tries < kResumeTries; ++tries)
    {
        if (tries > 0 && !token.Sleep(kResumeRetryPeriod))
        {
            return;
        }
        switch (TryToResume(source, error))
        {
        case Try::Resumed:
        case Try::NotOwed:
            return;
        case Try::Refused:
            break;
        }
    }
    source.GiveUpSource(error);
}

// A pause of the host's or of the flow control's ends the asking. One that the flow control would order now does too.
CHold::Try CHold::TryToResume(IHeldSource& source, int& error)
{
    Try answer = Try::NotOwed; // The resume thread runs in no callback, so the player never refuses it its lock.
    static_cast<void>(source.WhilePlaying([&] {
        if (!HoldsSource() || !source.FlowOwesPlay())
        {
            return;
        }
        int code = QV_OK;
        if (AskSource(source, false, code))
        {
            answer = Try::Resumed;
            return;
        }
        if (std::exchange(error, code) == QV_OK)
        {
            LOG_WARN(source.HoldLog(), code, "[ihandle=%d] The source refused to go on, and is asked again.",
                     source.HoldLog().Handle());
        }
        answer = Try::Refused;
    }));
    return answer;
}

} // namespace QuorvidPluginManager
