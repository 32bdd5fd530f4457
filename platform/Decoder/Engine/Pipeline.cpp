/*
 * Holds the shared state's few operations that callers, decode loop and presenter have in common:
 * raising states, waking those who wait, and looking at the next picture. Those that touch guarded
 * members expect the caller to hold the lock.
 */
#include "Decoder/Engine/Pipeline.h"

#include "Decoder/Codes.h"

namespace FRAMIX
{

Pipeline::Pipeline(PlaySetup playSetup, CScreen& playScreen, const CAudience& playAudience)
    : setup(std::move(playSetup)), screen(playScreen), audience(playAudience), clock(std::make_shared<CPlayClock>()),
      direction(setup.direction), gate(setup.gate)
{}

void Pipeline::RaiseIn(StateMode mode, int state, int code, std::string text)
{
    if (isStopping)
    {
        return;
    }
    if (state == kStateRuntimeError)
    {
        Base::CLogPrefix context;
        context.SetPrefix(setup.logInfo.prefix);
        LOG_WARN(context, code, "[ihandle=%d] A picture could not be decoded or drawn.", setup.logInfo.handle);
    }
    setup.raise(state, code, std::move(text), mode);
}

void Pipeline::RaiseQualityReportIfDue()
{
    if (std::optional<std::string> text = reports.TakeQualityText())
    {
        Raise(kStateQualityReport, 0, std::move(*text));
    }
}

void Pipeline::WakeAll()
{
    decoderMayGo.notify_all();
    inputMayGo.notify_all();
    progress.notify_all();
    wakeup.Ring();
}

const DecodedPicture* Pipeline::NextPicture() const
{
    // Null means either an empty queue or an end mark at its front; IsAtEndMark tells the two
    // apart.
    return output.empty() ? nullptr : std::get_if<DecodedPicture>(&output.front());
}

} // namespace FRAMIX
