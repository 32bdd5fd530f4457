// Frame mode: single steps in either direction, and the way back into play.

#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "StreamPath/RecordedStart.h"
#include "quorvid/control.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>

namespace QuorvidPluginManager
{
namespace
{

using PlayModule::CPlayCtrl;

constexpr int kStepRounds = 20;
/// No round of a checked step begins after this. The decoder's step waits for its picture, up to a second when no data
/// comes, so twenty rounds that each wait in vain would keep the host for twenty of those waits, and every other step
/// of the handle behind it; this leaves a stream that has just been taken again a few of them to bring its picture.
constexpr std::chrono::seconds kCheckedStepTime{3};

constexpr StepExit ExitOf(int mode)
{
    return mode == QV_FRAME_EXIT_FORWARD    ? StepExit::Forward
           : mode == QV_FRAME_EXIT_BACKWARD ? StepExit::Backward
                                            : StepExit::AsBefore;
}

} // namespace

int CPlayerManager::Frame(bool forward, int state, int mode)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bFlag=%d, iState=%d, iMode=%d] Frame is Called.", Handle(), forward, state,
             mode);
    const int result = FrameEx(true, forward, state, mode);
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bFlag=%d, iState=%d, iMode=%d] Frame returned %d.", Handle(), forward, state,
             mode, result);
    return result;
}

int CPlayerManager::FrameEx(bool external, bool forward, int state, int mode)
{
    if ((state != QV_FRAME_LEAVE && state != QV_FRAME_STEP) || mode < QV_FRAME_EXIT_AS_BEFORE ||
        mode > QV_FRAME_EXIT_BACKWARD)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[iHandle=%d, iState:%d, iMode=%d] FrameEx params error: iState must be 0 or 1, iMode must be 0-3.",
                 Handle(), state, mode);
        return QV_ERR_PARAMS;
    }
    if (!IsPlayingFor("FrameEx"))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (IsLive() || playFile_status == PlayFileStatus::LocalFile)
    {
        return StepFile(forward, state);
    }

    bool rerouted = false;
    {
        const CControlScope control(m_control);
        if (!control)
        {
            return QV_ERR_UNSUPPORTED;
        }
        if (state == QV_FRAME_LEAVE)
        {
            return LeaveFrameMode(external, mode);
        }
        if (const int refusal = RefuseStep(!forward); refusal != QV_OK)
        {
            return refusal;
        }
        const ModeActions step = m_hold.Change({.kind = ModeEventKind::Step,
                                                .external = external,
                                                .inGroup = GetPlayCtrl().GetGroupIndex() != CPlayCtrl::kNoGroup,
                                                .exitMode = ExitOf(mode)});
        if (step.byReplay || (!forward && StepsBackByReplay()))
        {
            return FrameBack(forward);
        }
        if (const int result = PrepareStep(!forward, rerouted); result != QV_OK)
        {
            return result;
        }
    }
    // The picture may need an order of the flow control, so the lock is free while the step waits for it.
    return rerouted && !m_hold.Now().m_bFrameMode ? StepUntilMoved() : GetPlayCtrl().Frame();
}

int CPlayerManager::RefuseStep(bool reverse)
{
    if (reverse && device_type == QVDeviceType_Dahua)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d] FrameEx failed: ZJOV does not support frame back.",
                 Handle());
        return QV_ERR_UNSUPPORTED;
    }
    if (reverse && (m_StreamMode == QV_MODE_KWOMO || m_StreamMode == QV_MODE_MQC || m_iProtocolType == kRvqTransport))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
                 "[iHandle=%d] FrameEx failed: KWOMO/RVQ protocol does not support reverse frame.", Handle());
        return QV_ERR_UNSUPPORTED;
    }
    if (reverse == m_hold.Now().m_bPlayReverseStatus || StepsBackByReplay())
    {
        return QV_OK;
    }
    if (m_iFluidMode == kNoFluidControl && !m_bOptimize_mode)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d, m_bPlayReverseStatus:%d, bFlag:%d] Frame is UnSpport.",
                 Handle(), !reverse, !reverse);
        return QV_ERR_UNSUPPORTED;
    }
    return RefuseTurn("FrameEx", reverse);
}

// Sees to it that the decoder is given every frame next to the shown one, in the step's direction.
int CPlayerManager::PrepareStep(bool reverse, bool& rerouted)
{
    const bool enters = !IsFrame();
    const bool lacksFrames = enters && IsSkippingFrames();
    if (enters)
    {
        m_hold.Change({.kind = ModeEventKind::Step, .enters = true, .speed = GetPlayCtrl().GetCurrentSpeed()});
        // The call logs a refusal, and the steps are taken with the present decode type.
        static_cast<void>(GetPlayCtrl().SetDecodeFrameType(kDecodeForSteps));
        ChoosePoolFrames(true);
    }
    static_cast<void>(SourceFollowsPause(false));
    const ModeState mode = m_hold.Now();
    const bool turns = reverse != mode.m_bPlayReverseStatus;
    rerouted = turns || lacksFrames;
    if (!rerouted)
    {
        return QV_OK;
    }

    const bool pooled = m_iFluidMode != kNoFluidControl;
    const StreamOperateParam change = StepModeChange(PlayMode(reverse, false), mode.m_bFrameBeforeSpeed);
    if (m_bOptimize_mode && (!pooled || (enters && SourceDropsFramesAt(mode.m_bFrameBeforeSpeed))))
    {
        return SmootchSwitchChangeMode(change, pooled);
    }
    if (turns)
    {
        return ChangeModeV20Ex(change, true);
    }
    HoldForStep();
    ResendStreamSameDirection();
    return QV_OK;
}

StreamOperateParam CPlayerManager::StepModeChange(int playMode, int speedBefore) const
{
    return {.iMode = playMode,
            .iSpeed = std::clamp(speedBefore, kSlowestSourceSpeed, kFastestSourceSpeed),
            .iStreamID = m_taken.Id()};
}

void CPlayerManager::HoldForStep()
{
    // The call logs a refusal, and the step is tried regardless.
    static_cast<void>(GetPlayCtrl().HoldForSteps());
}

// A stream that was taken again may begin with the picture that is shown, or be slow to come: the next round begins
// once the decoder has a picture for it. At the edge of the range no picture comes, which is no failure.
int CPlayerManager::StepUntilMoved()
{
    CPlayCtrl& control = GetPlayCtrl();
    const int64_t before = control.GetCurPlaySysTime();
    const auto giveUp = std::chrono::steady_clock::now() + kCheckedStepTime;
    int result = control.Frame();
    for (int round = 1; round < kStepRounds && result == QV_OK && control.GetCurPlaySysTime() == before &&
                        control.AwaitPicture(before, giveUp);
         ++round)
    {
        result = control.Frame();
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iResult=%d, time_st:%" PRId64 ", time_ed:%" PRId64 "] Frame is end.", Handle(),
             result, before, control.GetCurPlaySysTime());
    return result;
}

int CPlayerManager::LeaveFrameMode(bool external, int mode)
{
    EndFrameBackReplay();
    const ModeEvent leave{
        .kind = ModeEventKind::LeaveSteps, .external = external, .stepping = IsFrame(), .exitMode = ExitOf(mode)};
    if (!leave.stepping)
    {
        m_hold.Change(leave);
        return QV_OK;
    }
    const ModeState before = m_hold.Now();
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, m_bOptimize_mode:%d, m_bFrameBeforeSpeed:%d, m_bFrameBeforeReverseStatus:%d, "
             "m_bPlayReverseStatus:%d] FrameEx is quit.",
             Handle(), m_bOptimize_mode.load(), before.m_bFrameBeforeSpeed, before.m_bFrameBeforeReverseStatus,
             before.m_bPlayReverseStatus);
    const auto refuse = [&](const ModeActions& planned) QV_REQUIRES(m_control) {
        return planned.turnsDecoder ? RefuseTurn("FrameEx", planned.reverse) : QV_OK;
    };
    ModeActions actions;
    if (const int refusal = m_hold.ChangeUnlessRefused(leave, refuse, actions); refusal != QV_OK)
    {
        return refusal;
    }
    ChoosePoolFrames(false); // Before a turn, after which the pool fills the decoder at once.

    const bool dropsFrames = SourceDropsFramesAt(actions.speedBefore);
    const StreamOperateParam change = StepModeChange(PlayMode(actions.reverse, dropsFrames), actions.speedBefore);
    int result = QV_OK;
    if (m_bOptimize_mode && (m_iFluidMode == kNoFluidControl || dropsFrames))
    {
        result = SmootchSwitchChangeMode(change, false);
    }
    else if (actions.turnsDecoder)
    {
        result = ChangeModeV20Ex(change, true);
    }
    const int resumed = ResumeFromSteps(actions.speedBefore);
    return result != QV_OK ? result : resumed;
}

int CPlayerManager::ResumeFromSteps(int speedBefore)
{
    CPlayCtrl& control = GetPlayCtrl();
    ChoosePoolFrames(false);
    // The direction's result is what the caller gets; these calls only restore, and log their refusals.
    static_cast<void>(control.SetDecodeFrameType(m_iDecodeType));
    const int result = ReversePlay(false, m_hold.Now().m_bPlayReverseStatus);
    if (m_uDecodeId.Load().starts_with("dahu"))
    {
        // That decoder forgets its speed. Like the calls above, this only restores, and logs a refusal.
        static_cast<void>(control.SetSpeedTo(speedBefore, m_iDecodeType, 0, nullptr));
    }
    return result;
}

} // namespace QuorvidPluginManager
