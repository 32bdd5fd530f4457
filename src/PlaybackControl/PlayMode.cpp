// Turns. The direction lives in three places of the mode: m_bReverseStatus is the host's wish, m_bPlayReverseStatus the
// decoder's and m_bStreamReverse the source's. A turn that the pool serves leaves the source to the flow control.

#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/BoundedCopy.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"
#include "quorvid/control.h"

namespace QuorvidPluginManager
{
namespace
{

constexpr int kGpuEngine = 1;
constexpr uint32_t kD3d9Display = 2;
constexpr int kTurnInPlace = 2;

constexpr bool IsValidChange(int mode, int speed)
{
    const bool knownMode = IsKeyFrameMode(mode) || mode == QV_PLAY_MODE_FORWARD || mode == QV_PLAY_MODE_BACKWARD ||
                           mode == QV_PLAY_MODE_BACKWARD_IN_PLACE;
    return knownMode && speed >= kSlowestSourceSpeed && speed <= kFastestSourceSpeed;
}

} // namespace

int CPlayerManager::RefuseReverse(const char* name, int streamMode) const
{
    const char* const obstacle = streamMode == QV_MODE_KWOMO        ? " failed. KWOMO"
                                 : streamMode == QV_MODE_MQC        ? " failed. MQC"
                                 : m_iProtocolType == kRvqTransport ? " failed. RVQ"
                                 : m_iDecodeEngine == kGpuEngine && m_uDisplayType == kD3d9Display
                                     ? " failed. D3D9 and GPU"
                                 : m_iReverseAbility == 0 ? ""
                                                          : nullptr;
    if (obstacle == nullptr)
    {
        return QV_OK;
    }
    LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d] %s%s is not support reverseplay.", Handle(), name,
             obstacle);
    return QV_ERR_UNSUPPORTED;
}

int CPlayerManager::RefuseReverseSource(const char* name, int streamMode) const
{
    if (IsDownloadMode(streamMode))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d] %s is not support reverseplay.", Handle(), name);
        return QV_ERR_UNSUPPORTED;
    }
    return RefuseReverse(name, streamMode);
}

int CPlayerManager::RefuseTurn(const char* name, bool reverse)
{
    if (!stream_play_status)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] %s failed: not in play status.", Handle(), name);
        return QV_ERR_NOT_PLAYING;
    }
    if (reverse && !IsSessionMode(m_StreamMode) && m_szStreamHead.Load().GetKind() == CStreamHead::Kind::Gateway)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
                 "[iHandle=%d, device_type=%d] %s failed: ZJOV stream header does not support reverse playback.",
                 Handle(), GetDeviceType(), name);
        return QV_ERR_UNSUPPORTED;
    }
    if (!PoolServesTurn())
    {
        return RefuseReTake(name, reverse);
    }
    return reverse ? RefuseReverse(name, m_StreamMode) : QV_OK;
}

bool CPlayerManager::PoolServesTurn() const
{
    return m_bSmootchSwitchMode != kTurnsByReTake && CanServeFromPool();
}

bool CPlayerManager::SourceDropsFramesAt(int speed) const
{
    return speed >= kKeyFrameSpeed && m_bSmootchSwitchMode != kPoolServesSpeeds;
}

int CPlayerManager::ChangeModeV20(int mode, int speed)
{
    const ModeState before = m_hold.Now();
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, m_bReverseStatus=%d, m_bPlayReverseStatus:%d, m_StreamMode:%d, iMode:%d, iSpeed:%d] "
             "ChangeModeV20 is Called.",
             Handle(), before.m_bReverseStatus, before.m_bPlayReverseStatus, m_StreamMode.load(), mode, speed);
    if (!IsValidChange(mode, speed))
    {
        LOG_WARN(
            m_stLogInfo, QV_ERR_PARAMS,
            "[ihandle=%d] ChangeModeV20 params error: mode must be 1-3 or 10-11, speed must be -4 to 6, got mode=%d, "
            "speed=%d.",
            Handle(), mode, speed);
        return QV_ERR_PARAMS;
    }
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    const bool reverse = IsBackwardMode(mode);
    if (const int refusal = RefuseMove("ChangeModeV20"); refusal != QV_OK)
    {
        return refusal;
    }
    const auto refuse = [&](const ModeActions& planned) QV_REQUIRES(m_control) {
        return planned.turnsDecoder ? RefuseTurn("ChangeModeV20", reverse) : QV_OK;
    };
    ModeActions actions;
    int result = m_hold.ChangeUnlessRefused({.kind = ModeEventKind::Turn, .reverse = reverse, .stepping = IsFrame()},
                                            refuse, actions);
    if (result != QV_OK)
    {
        return result;
    }

    if (actions.leavesSteps)
    {
        // The decoder may run either way after the last step; frame mode ends into the direction asked, from the
        // shown frame, and turns the decoder only if it must. It refuses a turn as this would.
        result = LeaveFrameMode(true, reverse ? QV_FRAME_EXIT_BACKWARD : QV_FRAME_EXIT_FORWARD);
    }
    else if (actions.turnsDecoder)
    {
        result = ChangeModeV20Ex({.iMode = mode, .iSpeed = speed, .iStreamID = m_taken.Id() + 1}, false);
    }
    else if (actions.endsHold)
    {
        result = ReversePlay(true, reverse);
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iMode=%d,ReverseStatus=%d] KeyNode_ChangeModeV20 returned %d.", Handle(), mode,
             reverse, result);
    return result;
}

int CPlayerManager::ChangeModeV20Ex(StreamOperateParam change, bool forStep)
{
    const bool reverse = IsBackwardMode(change.iMode);
    const bool seamless = PoolServesTurn();
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, bFrame=%d, seamless=%d] KeyNode_ChangeModeV20Ex: direction will change from %d to %d.",
             Handle(), forStep, seamless, m_hold.Now().m_bPlayReverseStatus, reverse);
    if (seamless)
    {
        ParkOutput();
        // The decoder goes on from the last picture that the host was told of. Where the screen draws fewer pictures
        // than are played, the shown one may lie a GOP behind it, and the pool must serve that picture's GOP.
        m_tSwitchTime = GoOnTime();
    }
    else
    {
        DropBufferedVideo();
    }
    // Once the old stream's block in hand is through: an end that it brings is told before, or not at all.
    if (m_taken.TakeOver(change.iStreamID))
    {
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d, m_iStreamID:%d] ChangeModeV20: stream ID incremented for mode change operation.",
                 Handle(), change.iStreamID);
    }
    TurnDecoder(reverse, seamless, forStep);

    if (seamless)
    {
        m_pTakeStream->ResetStreamID(change.iStreamID); // The source's end is of interest again after a turn back.
        ServeFromShownPicture();
        m_hCheckBuffer.Set();
        return QV_OK;
    }

    if (!forStep && change.iMode != QV_PLAY_MODE_BACKWARD_IN_PLACE &&
        SourceDropsFramesAt(GetPlayCtrl().GetCurrentSpeed()))
    {
        change.iMode = PlayMode(reverse, true);
        LOG_INFO(m_stLogInfo, "[iHandle=%d] ChangeModeV20Ex: high speed mode adjusted iMode to %d.", Handle(),
                 change.iMode);
    }
    change.bIsClearBuf = true;
    change.pSeekTime = TimeText(m_tSwitchTime);
    const int result = RefetchStream(change);
    LOG_INFO(m_stLogInfo, "[ihandle=%d] ChangeModeV20Ex: RefetchStream returned %d.", Handle(), result);
    return result;
}

// The decoder is empty. A step keeps it held; any other turn ends pause and frame mode.
void CPlayerManager::TurnDecoder(bool reverse, bool precise, bool forStep)
{
    const bool endsSteps = !forStep && IsFrame();
    // The call logs a refused mode, and the turn goes on.
    static_cast<void>(GetPlayCtrl().SetStretchPlay(FRAMIX::kStretchSwitchMode,
                                                   precise ? FRAMIX::kSwitchPrecise : FRAMIX::kSwitchStartOver));
    if (forStep)
    {
        TurnDecoderAndPool(reverse);
        HoldForStep();
        return;
    }
    TurnDecoderAndPool(reverse);
    const ModeActions ended =
        m_hold.Change({.kind = ModeEventKind::TurnEndsHold,
                       .inGroup = GetPlayCtrl().GetGroupIndex() != PlayModule::CPlayCtrl::kNoGroup,
                       .stepping = endsSteps});
    if (endsSteps)
    {
        // The turn's result is what the caller hears.
        static_cast<void>(ResumeFromSteps(ended.speedBefore));
    }
}

void CPlayerManager::TurnDecoderAndPool(bool reverse)
{
    // The source has turned already; the decoder's answer cannot undo that.
    static_cast<void>(ReversePlay(false, reverse));
    m_memBufPool->SetOutput(reverse);
}

int CPlayerManager::SmootchSwitchChangeMode(StreamOperateParam change, bool fluid)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iMode=%d, iSpeed:%d, bFluid=%d] SmootchSwitchChangeMode is called.", Handle(),
             change.iMode, change.iSpeed, fluid);
    const bool reverse = IsBackwardMode(change.iMode);
    DropBufferedVideo();
    m_memBufPool->SetFluidControl(fluid);
    TurnDecoder(reverse, false, true);
    if (!fluid && HasSavedRange() && !IsInOpenStreamTime(m_tSwitchTime + m_timeErr * kMsPerSecond))
    {
        EndAtBufferEdge(reverse, change.iStreamID);
        return QV_OK;
    }

    change.bIsClearBuf = true;
    change.pSeekTime = TimeText(m_tSwitchTime);
    const int result = ChangeMode(change);
    if (result != QV_OK)
    {
        AcceptPresentStream();
    }
    return result;
}

int CPlayerManager::ChangeMode(StreamOperateParam change)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iMode=%d, iSpeed:%d, pSeekTime:%s, bSmootchSwitch=%d] ChangeMode is called.",
             Handle(), change.iMode, change.iSpeed, change.pSeekTime.c_str(), !change.bIsClearBuf);
    change.iSpeed = std::clamp(change.iSpeed, kSlowestSourceSpeed, kFastestSourceSpeed);
    // A time that cannot be aligned is sent as it stands.
    static_cast<void>(TimeAlignment(change.pSeekTime));
    m_taken.SetStart(GetUtcTimeT(change.pSeekTime) / kMsPerSecond);

    // A source that turns in place sends no mark, and neither does that of a Dahua stream.
    AwaitNewPosition(m_strPlayFormType.Load().starts_with("third"));
    if (change.iMode == QV_PLAY_MODE_BACKWARD_IN_PLACE)
    {
        AcceptPresentStream();
    }
    const int result = SetSourceMode(change);
    if (result == QV_OK)
    {
        m_hold.Change({.kind = ModeEventKind::SourceHeld, .on = false}); // A mode change ends the source's pause.
        if (device_type == QVDeviceType_Dahua)
        {
            AcceptPresentStream();
        }
    }
    return result;
}

int CPlayerManager::SetSourceMode(const StreamOperateParam& change)
{
    ChangeParam param{.iMode = change.iMode, .iDropI = change.iDropI, .iSpeed = change.iSpeed};
    // Both fields have the same size.
    static_cast<void>(XRT_Strcpy_s(param.pSeekTime, change.pSeekTime));
    if (const int result = m_pTakeStream->ChangeMode(param, change.iStreamID); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] ChangeMode is Fails.", Handle());
        return result;
    }
    m_sourceAsk.Store({.speed = change.iSpeed, .keyFramesOnly = IsKeyFrameMode(change.iMode)});
    m_hold.Change({.kind = ModeEventKind::SourceTurned, .reverse = IsBackwardMode(change.iMode)});
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, m_iStreamSpeed:%d, m_bStreamReverse:%d, m_bFrameDrop:%d] ChangeMode is Success.", Handle(),
             change.iSpeed, IsBackwardMode(change.iMode), IsKeyFrameMode(change.iMode));
    return QV_OK;
}

int CPlayerManager::ReversePlay(bool external, bool reverse)
{
    const ModeState before = m_hold.Now();
    LOG_INFO(
        m_stLogInfo,
        "[ihandle=%d, bExternal:%d, bReverse=%d, m_bReverseStatus:%d, m_bPlayReverseStatus:%d] ReversePlay is called.",
        Handle(), external, reverse, before.m_bReverseStatus, before.m_bPlayReverseStatus);
    const CControlScope control(m_control);
    if (!control)
    {
        return reverse == before.m_bPlayReverseStatus ? KeepDirectionInCallback(external) : QV_ERR_UNSUPPORTED;
    }
    EndFrameBackReplay();
    if (external)
    {
        EndHostHold(reverse);
        static_cast<void>(SourceFollowsPause(false));
    }
    return TurnPlayCtrl(reverse);
}

// A callback of the player does not get the lock, and may keep the direction all the same, which ends the pause and
// the frame mode. Without flow control the source follows, as it does the host's pause.
int CPlayerManager::KeepDirectionInCallback(bool external)
{
    const ModeState mode = m_hold.Now();
    EndFrameBackReplay();
    if (external)
    {
        EndHostHold(mode.m_bPlayReverseStatus);
        static_cast<void>(SourceFollowsPause(false));
    }
    return TurnPlayCtrl(mode.m_bPlayReverseStatus);
}

void CPlayerManager::EndHostHold(bool reverse)
{
    m_hold.Change({.kind = ModeEventKind::HostDirection, .reverse = reverse});
}

int CPlayerManager::TurnPlayCtrl(bool reverse)
{
    // The call logs a refusal, and the pause goes on.
    static_cast<void>(GetPlayCtrl().SetStretchPlay(FRAMIX::kStretchShowBeforePause, 0));
    const int result = GetPlayCtrl().ReversePlay(reverse, PlayWindow(), kTurnInPlace);
    if (result == QV_OK)
    {
        m_hold.Change({.kind = ModeEventKind::DecoderTurned, .reverse = reverse});
        playctrl_param_object.Set(&PlayCtrlParam::bResverPlay, reverse);
    }
    return Conclude(result, reverse ? ",bReverse=1" : ",bReverse=0", kControlWording);
}

} // namespace QuorvidPluginManager
