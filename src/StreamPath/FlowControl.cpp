// Keeps the pool filled: pauses, resumes and paces the source, and takes it again when the play has turned.
//
// The pool's level reports only wake the flow-control thread. That thread judges and acts in one step under the control
// lock, so no order can be lost, or outlive the stream that it was meant for.

#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlayerCore/PlayerManager.h"
#include "StreamPath/FlowRules.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"

#include <cinttypes>
#include <cstdlib>
#include <utility>

namespace QuorvidPluginManager
{
namespace
{

// An offset of the first key frame counts as the device's clock error only between these, in seconds.
constexpr int kLeastClockError = 5;
constexpr int kGreatestClockError = 3600;

} // namespace

void CPlayerManager::StartFlowControl()
{
    const bool ranBefore = m_memBufPool->IsInit();
    const bool runs = m_memBufPool->Init(
        [this](int type, const uint8_t* data, uint32_t size, int streamId) {
            DoDecodeProgress(type, data, size, streamId);
        },
        [this](float level, int) { MemBufLevel(level); },
        [this](int64_t timeMs, int gopSeconds, bool deep) { MemFirstIFrameTime(timeMs, gopSeconds, deep); },
        m_strBufferStreamPath.Load());
    if (runs && !ranBefore && !m_thTakeCheckBuffer.Start([this](const CCancelToken& token) { RunFlowControl(token); }))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_CREATE_FAILED, "[ihandle=%d] Failed to create SetTakeCheckBuffer thread",
                 Handle());
        m_memBufPool->UnInit();
    }
}

void CPlayerManager::StopFlowControl()
{
    m_thTakeCheckBuffer.Cancel();
    m_hCheckBuffer.Set();
    m_thTakeCheckBuffer.Join();
}

void CPlayerManager::MemBufLevel(float level)
{
    if (level > 0.0F)
    {
        m_hCheckBuffer.Set();
    }
}

void CPlayerManager::RunFlowControl(const CCancelToken& token)
{
    while (!token.IsCancelled())
    {
        m_hCheckBuffer.Wait();
        const CControlScope control(m_control);
        m_hCheckBuffer.Reset();
        if (!control)
        {
            continue; // This thread runs in no callback, so it is never refused.
        }
        if (!stream_play_status || m_bIsClosing)
        {
            continue;
        }
        if (m_memBufPool->GetFluidControl())
        {
            CheckBuffer();
        }
        else if (m_memBufPool->HasLostRing())
        {
            // A pool that has given its ring up paces the source no more; the decoder does.
            m_hold.PauseSource(*this, false);
        }
    }
}

void CPlayerManager::CheckBuffer()
{
    const FlowState state = FlowNow();
    if (const std::optional<FlowOrder> order = JudgeFlow(state))
    {
        const ModeState mode = m_hold.Now();
        LOG_DEBUG(m_stLogInfo,
                  "[ihandle=%d, iPercent:%f, iSpeed:%d, m_iStreamSpeed:%d, m_bStreamPause=%d, m_bStreamReverse:%d, "
                  "m_bPlayReverseStatus:%d] CheckBuffer iPercent.",
                  Handle(), state.level, state.decoderSpeed, state.sourceSpeed, state.sourcePaused,
                  mode.m_bStreamReverse, mode.m_bPlayReverseStatus);
        SetTakeCheckBuffer(*order);
    }
}

FlowState CPlayerManager::FlowNow()
{
    // What is about to be cleared must not hold back the head that clears it.
    const bool obsolete = IsClearAwaited();
    const bool cut = SeekNow().intake == SourceIntake::Cut;
    const ModeState mode = m_hold.Now();
    return FlowState{.fullRules = m_iFluidMode == 0 || m_iFluidMode == 1,
                     .level = obsolete ? BufferPool::kEmptyLevel : m_memBufPool->GetLevel(),
                     .endBuffered = m_memBufPool->HasEnded(mode.m_bPlayReverseStatus),
                     .decoderSpeed = GetPlayCtrl().GetCurrentSpeed(),
                     .sourceServesPlay = !cut && (obsolete || mode.m_bStreamReverse == mode.m_bPlayReverseStatus),
                     .sourceEnded = cut || m_memBufPool->HasEnded(mode.m_bStreamReverse),
                     .sourcePaused = mode.m_bStreamPause,
                     .sourceSpeed = SourceSpeed()};
}

// What the source refuses is ordered again at the next level report.
void CPlayerManager::SetTakeCheckBuffer(const FlowOrder& order)
{
    LOG_INFO(
        m_stLogInfo,
        "[ihandle=%d, bPause:%d, iSpeed=%d, m_iStreamSpeed:%d, m_bStreamPause=%d, bTakeStream=%d] SetTakeCheckBuffer "
        "is called.",
        Handle(), order.bPause, order.iSpeed, SourceSpeed(), m_hold.Now().m_bStreamPause, order.bTakeStream);
    m_hold.PauseSource(*this, order.bPause);
    if (order.iSpeed != SourceSpeed() && m_pTakeStream->SetTakeStreamSpeed(order.iSpeed, true))
    {
        m_sourceAsk.Set(&SourceAsk::speed, order.iSpeed);
    }
    if (order.bTakeStream)
    {
        TakeStream();
    }
}

bool CPlayerManager::AskTakeStream(bool pause, int& code)
{
    if (!m_pTakeStream->PauseTakeStream(pause, true))
    {
        code = PlaybackLogical::CTakeStream::GetLastErrorCode();
        return false;
    }
    if (!pause)
    {
        m_hCheckBuffer.Set(); // The flow control paces the source again from its next look.
    }
    return true;
}

bool CPlayerManager::WhilePlaying(const std::function<void()>& step)
{
    const CControlScope control(m_control);
    if (!control || !stream_play_status || m_bIsClosing)
    {
        return false;
    }
    step();
    return true;
}

bool CPlayerManager::FlowOwesPlay()
{
    if (!m_memBufPool->GetFluidControl())
    {
        return true;
    }
    const std::optional<FlowOrder> order = JudgeFlow(FlowNow());
    return !order || !order->bPause;
}

// The host hears why, once, and what came before plays out, as after a break.
void CPlayerManager::GiveUpSource(int error)
{
    const int streamId = m_taken.Id();
    CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_FAILED, error, "Play Stream Fail", streamId);
    PlayOutWhatCame(streamId);
}

void CPlayerManager::TakeStream()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] TakeStream is Called.", Handle());
    if (!m_memBufPool->IsSmootchSwitch())
    {
        return; // Nothing has come yet that a new stream could join on to.
    }
    ApplyReTakeStreamParam();
    CutSource();
    // The call logs a refused end time, and the cut goes on.
    static_cast<void>(
        GetPlayCtrl().SetStreamStartTime(FRAMIX::kStartEndTime, m_memBufPool->GetPlayEndtime(), m_strTimeZone.Load()));

    const bool reverse = m_hold.Now().m_bPlayReverseStatus;
    const std::optional<int64_t> position = PositionBeyondBuffer(reverse);
    if (position)
    {
        m_taken.SetClearsAtHead(false); // The decoder goes on with the head that it has.
    }
    if (!position || RefetchStream({.iMode = reverse ? QV_PLAY_MODE_BACKWARD : QV_PLAY_MODE_FORWARD,
                                    .iSpeed = SourceSpeed(),
                                    .pSeekTime = EdgeTimeText(*position, reverse),
                                    .iStreamID = m_taken.Id()}) != QV_OK)
    {
        EndAtBufferEdge(reverse, m_taken.Id());
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] TakeStream is End.", Handle());
}

std::optional<int64_t> CPlayerManager::PositionBeyondBuffer(bool reverse)
{
    const int64_t edge = BufferEdge(reverse);
    const TimeRange range = SavedRange();
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, bReverse:%d, tmEndTime:%" PRId64 ", tmEndTimeEnd:%" PRId64 ", m_tmStartTimeSave:%" PRId64
             ", m_tmEndTimeSave:%" PRId64 ", m_timeErr:%d] ChangeModeV20 param.",
             Handle(), reverse, edge, m_memBufPool->GetTmEndTimeEnd(), range.begin, range.end, m_timeErr.load());
    if (edge <= 0 || (reverse && (IsDownloadMode(m_StreamMode) || !HasSavedRange())))
    {
        return std::nullopt;
    }
    if (!HasSavedRange())
    {
        return edge;
    }
    if (IsDownloadMode(m_StreamMode))
    {
        return std::min(edge, range.end); // The file goes on beyond the range, and comes whole again.
    }
    const int64_t deviceEdge = edge + m_timeErr * kMsPerSecond;
    return (reverse ? deviceEdge <= range.begin : deviceEdge >= range.end) ? std::nullopt : std::optional(edge);
}

int64_t CPlayerManager::BufferEdge(bool reverse) const
{
    return reverse ? m_memBufPool->GetTmStartTime() : m_memBufPool->GetTmEndTime();
}

void CPlayerManager::CutSource()
{
    ChangeSeek(SeekEventKind::Cut);
    m_memBufPool->ReleaseInput();
    WaitForBlockInHand();
    m_memBufPool->PushData(false);
}

void CPlayerManager::WaitForBlockInHand()
{
    const CCallbackLock::COperation lock(m_mtxData);
    ChangeSeek(SeekEventKind::BlockInHandOut);
}

void CPlayerManager::EndAtBufferEdge(bool reverse, int streamId)
{
    ChangeSeek(SeekEventKind::Cut);
    m_hold.PauseSource(*this, true);
    playctrl_param_object.Set(&PlayCtrlParam::IsClearDecoderBuffer, false);
    SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
    m_taken.SetEndHandled(false);
    DataCallBack(QV_STREAM_PLAYBACK_FINISH, nullptr, 0, reverse, streamId, BlockOrigin::Player);
}

// A first key frame that lies far from the time asked for shows that the device's clock is off. It may also only open a
// long GOP, which the gap to the second one tells.
void CPlayerManager::MemFirstIFrameTime(int64_t timeMs, int gopSeconds, bool deep)
{
    if (const int configured = CVpConfig::s_iTimeCorrection; configured != CVpConfig::kNotSet)
    {
        m_iTimeCorrection = configured;
    }
    const int64_t askedFor = m_taken.TakeStart();
    const bool measures = m_iTimeCorrection == 1 && !IsDownloadMode(m_StreamMode);
    const int offset = measures && askedFor != 0 ? static_cast<int>(askedFor - timeMs / kMsPerSecond) : 0;

    if (const int tolerance = m_iErrTimeChange.exchange(-1); tolerance != -1)
    {
        m_iFirstFrameTimeErr = 0;
        if (measures && askedFor != 0 && std::abs(offset) >= std::abs(int64_t{tolerance}))
        {
            m_timeErr = offset;
        }
    }
    else if (gopSeconds == 0)
    {
        m_iFirstFrameTimeErr = offset;
    }
    else if (const int size = std::abs(m_iFirstFrameTimeErr); deep)
    {
        m_timeErr = size > std::abs(gopSeconds) ? m_iFirstFrameTimeErr.load() : 0;
    }
    else if (size > std::abs(gopSeconds) && size >= kLeastClockError && size <= kGreatestClockError)
    {
        m_timeErr = m_iFirstFrameTimeErr.load();
    }
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, m_tStarTime:%" PRId64 ", time:%" PRId64
             ", m_timeErr:%d, m_iTimeCorrection=%d] KeyNode_MemFirstIFrameTime is End!",
             Handle(), askedFor, timeMs, m_timeErr.load(), m_iTimeCorrection.load());
}

} // namespace QuorvidPluginManager
