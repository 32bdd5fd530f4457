// Brings a recording again from another position: out of the pool, from the running source, or by a new start.

#include "Base/StringUtil.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/BoundedCopy.h"
#include "Runtime/Clock.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"

namespace QuorvidPluginManager
{

using Base::BoundedText;

namespace
{

/// A step waits no longer for a seek's picture. Without it the pool cannot go on from the shown one, and the step takes
/// what the decoder holds.
constexpr std::chrono::seconds kSeekPicturePatience{1};

} // namespace

bool CPlayerManager::IsClearAwaited() const
{
    return playctrl_param_object.Get(&PlayCtrlParam::IsClearDecoderBuffer);
}

bool CPlayerManager::CanServeFromPool() const
{
    return SeekNow().isRendered && !IsClearAwaited() && m_memBufPool->GetFluidControl() &&
           m_memBufPool->IsSmootchSwitch();
}

void CPlayerManager::ReleaseDelivery()
{
    StopEndCheck();
    // Left to run, the pool would pour all that it holds into the discarding decoder, and into a clip.
    m_memBufPool->HoldOutput();
    SetThrowErrStreamFlag(FRAMIX::kThrowInput);
}

void CPlayerManager::ParkOutput()
{
    ReleaseDelivery();
    m_memBufPool->SetStopStream();
    GetPlayCtrl().ClearBuf(0);
    // The call logs a refusal, and the retake goes on.
    static_cast<void>(GetPlayCtrl().SetStretchPlay(FRAMIX::kStretchPlayFromCurrent, 0));
    m_tSwitchTime = PlayTime();
}

void CPlayerManager::ServeFromShownPicture()
{
    m_taken.SetEndHandled(false); // The pool sends the stream's end again, and the decoder plays out again.
    m_memBufPool->ChangeMode(m_tSwitchTime, m_hold.Now().m_bPlayReverseStatus, m_taken.Id());
    SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
    m_memBufPool->SetResetStream();
}

void CPlayerManager::ResendStreamSameDirection()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] ResendStreamSameDirection is Called.", Handle());
    // The pool goes on from the shown picture: a step that follows a seek at once goes on from the seek's, once the
    // decoder has shown it and the seek has been told so. A render told of an earlier picture may come after the clear.
    const auto giveUp = std::chrono::steady_clock::now() + kSeekPicturePatience;
    if (GetPlayCtrl().AwaitRendered(giveUp))
    {
        static_cast<void>(m_seek.AwaitUntil([](const SeekState& seek) { return seek.isRendered; }, giveUp));
    }
    if (CanServeFromPool())
    {
        ParkOutput();
        // The seek's new stream chose the pool's frames by the mode that it met, which the step may have changed since.
        ChoosePoolFrames(IsFrame());
        ServeFromShownPicture();
    }
}

void CPlayerManager::DropBufferedVideo()
{
    // The block in hand may be blocked in the decoder, or be waiting for room in the pool: release it first.
    ChangeSeek(SeekEventKind::Cut);
    ReleaseDelivery();
    // A pool that is not initialised holds nothing to clear.
    static_cast<void>(m_memBufPool->Clear(false));
    WaitForBlockInHand();

    ReleaseDelivery();
    // A pool that is not initialised holds nothing to clear.
    static_cast<void>(m_memBufPool->Clear(false));
    ClearInstantBuffer();
    GetPlayCtrl().ClearBuf(0);
    m_tSwitchTime = PlayTime();
    ChangeSeek(SeekEventKind::Cleared);
    AwaitClear();
}

bool CPlayerManager::AwaitClear()
{
    m_iEndTold = kNoEndTold; // The source begins anew, and may come to its end again.
    const bool clearedAtHead = m_taken.SetClearsAtHead(true);
    playctrl_param_object.Set(&PlayCtrlParam::IsClearDecoderBuffer, true);
    return clearedAtHead;
}

void CPlayerManager::AwaitNewPosition(bool markMayStayAway)
{
    StopEndCheck();
    m_taken.SetEndHandled(false);
    ChangeSeek({.kind = SeekEventKind::Reposition,
                .markMayStayAway = markMayStayAway,
                .nowMs = static_cast<uint64_t>(XRT_GetTimeTick64())});
    m_pTakeStream->AwaitNewPosition(!markMayStayAway);
}

void CPlayerManager::AcceptPresentStream()
{
    playctrl_param_object.Set(&PlayCtrlParam::IsClearDecoderBuffer, false);
    m_pTakeStream->ResetStreamID(m_taken.Id());
    SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
    ChangeSeek(SeekEventKind::Accept);
    m_hCheckBuffer.Set();
}

int CPlayerManager::RefuseReTake(const char* name, bool reverse)
{
    ApplyReTakeStreamParam();
    const bool movesInSession = !bIsStartStream && (m_bOptimize_mode || IsSessionMode(m_StreamMode));
    if (m_StreamMode == QV_MODE_MQC || (!HasSavedRange() && !movesInSession))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d, m_StreamMode:%d] %s failed: the stream has no range.",
                 Handle(), m_StreamMode.load(), name);
        return QV_ERR_UNSUPPORTED;
    }
    return reverse ? RefuseReverseSource(name, m_StreamMode) : QV_OK;
}

int CPlayerManager::RefetchStream(const StreamOperateParam& operate)
{
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, iMode:%d, iSpeed:%d, bIsClearBuf:%d, pSeekTime:%s, iStreamID:%d, m_bIsOutOfTime:%d, "
             "m_bCheckDecoderBuffer:%d, m_bOptimize_mode:%d] KeyNode_RefetchStream is Called.",
             Handle(), operate.iMode, operate.iSpeed, operate.bIsClearBuf, operate.pSeekTime.c_str(), operate.iStreamID,
             m_bIsOutOfTime.load(), m_taken.IsEndHandled(), m_bOptimize_mode.load());
    ApplyReTakeStreamParam();
    const bool sessionIsUsable = !m_bIsOutOfTime.exchange(false) && !m_taken.IsEndHandled() && m_bPlay;
    const int result = sessionIsUsable && (m_bOptimize_mode || IsSessionMode(m_StreamMode)) ? MoveRunningSource(operate)
                                                                                            : ReopenStream(operate);
    if (result != QV_OK && operate.bIsClearBuf)
    {
        AcceptPresentStream();
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iResult:%d] KeyNode_RefetchStream is end.", Handle(), result);
    return result;
}

int CPlayerManager::MoveRunningSource(const StreamOperateParam& operate)
{
    const bool turns = IsBackwardMode(operate.iMode) != m_hold.Now().m_bStreamReverse;
    const bool changesFrames =
        !IsSessionMode(m_StreamMode) && IsKeyFrameMode(operate.iMode) != SourceSendsKeyFramesOnly();
    if (turns && m_bRangeNarrowed)
    {
        return ReopenStream(operate); // The session knows nothing of what lies behind the place where it began.
    }
    if (!turns && !changesFrames)
    {
        return SeekByTimeEx(operate.pSeekTime, operate.iStreamID);
    }
    if (!turns && !IsInOpenStreamTime(GetUtcTimeT(operate.pSeekTime) + m_timeErr * kMsPerSecond))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_OUT_OF_RANGE,
                 "[ihandle=%d, m_pBeginTime:%s, m_pEndTime:%s, strTime:%s, m_timeErr:%d] RefetchStream is failed.",
                 Handle(), m_pBeginTime.c_str(), m_pEndTime.c_str(), operate.pSeekTime.c_str(), m_timeErr.load());
        return QV_ERR_OUT_OF_RANGE;
    }
    return ChangeMode(operate);
}

int CPlayerManager::ReopenStream(const StreamOperateParam& operate)
{
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, m_bIsSynGroupSeek:%d, m_timeErr:%d, m_bOptimize_mode:%d, m_bStreamSeekable:%d] "
             "KeyNode_ReopenStream is Called.",
             Handle(), m_bIsSynGroupSeek, m_timeErr.load(), m_bOptimize_mode.load(), m_bStreamSeekable.load());
    const bool reverse = IsBackwardMode(operate.iMode);
    const int64_t position = TimeCorrection(GetUtcTimeT(operate.pSeekTime));
    if (IsReturnFinish(reverse, position) && !m_bIsSynGroupSeek)
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d] need return finish.", Handle());
        EndAtBufferEdge(reverse, operate.iStreamID);
        return QV_OK;
    }
    const int result = m_StreamMode == QV_MODE_CLOUD   ? ReopenCloud(operate, position)
                       : m_StreamMode == QV_MODE_KWOMO ? ReopenKwomo(operate, position)
                                                       : ReopenByMode(operate, position);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iResult:%d] ReopenStream is end.", Handle(), result);
    return result;
}

// An optimised playback keeps its whole range, in which it can seek later, and names the position beside it.
int CPlayerManager::ReopenByMode(StreamOperateParam operate, int64_t position)
{
    const bool reverse = IsBackwardMode(operate.iMode);
    QVBackStreamParam request = m_playBackParam;
    request.bReverse = reverse;
    request.IsClearDecoderBuffer = operate.bIsClearBuf;
    operate.pSeekTime = TimeText(position);
    if (reverse && IsSessionMode(m_StreamMode))
    {
        operate.iOperateType = OperateType::ChangeMode;
    }

    std::string url = m_szUrl;
    const TimeRange saved = SavedRange();
    if (m_bOptimize_mode && position != (reverse ? saved.end : saved.begin))
    {
        if (reverse && m_StreamMode == QV_MODE_KLS && position == saved.begin)
        {
            LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d] reopenstream is failed. Seek time is error.", Handle());
            return QV_ERR_PARAMS;
        }
        if (m_bStreamSeekable)
        {
            url = WithSeekTime(url, operate.pSeekTime);
        }
        else if (operate.iOperateType == OperateType::None)
        {
            operate.iOperateType = OperateType::Seek;
        }
    }
    request.pUrl = url.c_str();
    request.iUrlLen = static_cast<int>(url.size());

    if (HasSavedRange())
    {
        m_bRangeNarrowed = !m_bOptimize_mode;
        const TimeRange range = m_bRangeNarrowed ? AssemblyTime(reverse, position) : WholeRange(reverse);
        // A time text always fits the field.
        static_cast<void>(XRT_Strcpy_s(request.pBeginTime, TimeText(range.begin)));
        static_cast<void>(XRT_Strcpy_s(request.pEndTime, TimeText(range.end)));
    }
    return PlayBackEx(false, request, operate);
}

// The natural place for this call is the callback of a stream's end, where the control lock cannot be had. So the
// record waits for the next re-take.
int CPlayerManager::SetReTakeStreamParam(const ReTakeStreamParam& record)
{
    if (record.pBeginTime[0] == '\0' && record.pEndTime[0] == '\0')
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING,
                 "[iHandle=%d] pBeginTime and pEndTime is empty in SetReTakeStreamParam.", Handle());
        return QV_ERR_NOT_PLAYING;
    }
    const int longestId = m_StreamMode == QV_MODE_CLOUD ? kUrlCapacity - 1 : int{sizeof(QVBackStreamParam::byID)};
    if ((record.pUrl != nullptr && (record.iUelLen < 0 || record.iUelLen >= kUrlCapacity)) ||
        (record.byID != nullptr && (record.ibyIdLen < 0 || record.ibyIdLen > longestId)))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[iHandle=%d,iUelLen=%d,ibyIdLen=%d] SetReTakeStreamParam is Fails!",
                 Handle(), record.iUelLen, record.ibyIdLen);
        return QV_ERR_PARAMS;
    }

    const auto given = [](const char* text, int length) {
        return text != nullptr ? std::optional(BoundedText(text, static_cast<size_t>(length))) : std::nullopt;
    };
    m_pendingReTake.Store(
        PendingReTake{record, given(record.pUrl, record.iUelLen), given(record.byID, record.ibyIdLen)});
    return QV_OK;
}

void CPlayerManager::ApplyReTakeStreamParam()
{
    const std::optional<PendingReTake> pending = m_pendingReTake.Exchange(std::nullopt);
    if (!pending || bIsStartStream)
    {
        return;
    }
    const auto& [record, url, id] = *pending;
    m_bIsOutOfTime = true;
    SaveRange(BoundedText(record.pBeginTime), BoundedText(record.pEndTime));

    // The restarts take their times from the saved range, and their URL or identifier from m_szUrl.
    m_szUrl = (m_StreamMode == QV_MODE_CLOUD ? id : url).value_or(m_szUrl);
    switch (m_StreamMode)
    {
    case QV_MODE_CLOUD:
        m_cloudPlayBackParam.iDStreamType = record.iDStreamType;
        m_cloudPlayBackParam.bRecord = record.bRecord;
        m_DualStreamType = record.DualStreamType;
        break;
    case QV_MODE_DEVICE:
    case QV_MODE_DAHUA:
        m_playBackParam.enumStreamType = record.enumStreamType;
        m_playBackParam.enumProtocolType = record.enumProtocolType;
        if (id)
        {
            std::ranges::fill(m_playBackParam.byID, 0);
            id->copy(reinterpret_cast<char*>(m_playBackParam.byID), sizeof m_playBackParam.byID);
        }
        break;
    case QV_MODE_HTTP:
        m_playBackParam.eMethod = record.eMethod;
        m_playBackParam.iFileSize = record.iFileSize;
        break;
    default:
        break;
    }
}

} // namespace QuorvidPluginManager
