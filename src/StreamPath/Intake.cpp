#include "PlayerCore/PlayerManager.h"

#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "InstantReplay/InstantManager.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/Environment.h"
#include "Runtime/Clock.h"

namespace QuorvidPluginManager
{
namespace
{

using HeadKind = CStreamHead::Kind;

constexpr std::chrono::milliseconds kDecoderBufferCheckPeriod{200};

uint64_t Tick()
{
    return static_cast<uint64_t>(XRT_GetTimeTick64());
}

} // namespace

struct CPlayerManager::Block
{
    int type;
    const uint8_t* data;
    uint32_t size; ///< For the two distribution types a value, and no length.
    bool reverse;
    int streamId;

    std::span<const uint8_t> Bytes() const
    {
        const bool isValue = type == QV_STREAM_DISTRIBUTION_BUFF_TIME || type == QV_STREAM_SMART_DISTRIBUTION_FLAG;
        return data == nullptr || isValue ? std::span<const uint8_t>() : std::span(data, size);
    }
};

void CPlayerManager::DataCallBack(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId,
                                  BlockOrigin origin)
{
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d, iDataType:%d, uSize:%u, bReverseStream:%d] DataCallBack start.", Handle(),
              dataType, size, reverse);
    const CCallbackScope callback(m_control);
    // The end that an operation makes waits for the source's block as the operation would.
    if (origin == BlockOrigin::Player)
    {
        const CCallbackLock::COperation byOperation(m_mtxData);
        TakeInBlock(dataType, data, size, reverse, streamId, origin);
    }
    else
    {
        const CScopedLock bySource(m_mtxData);
        TakeInBlock(dataType, data, size, reverse, streamId, origin);
    }
}

void CPlayerManager::TakeInBlock(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId,
                                 BlockOrigin origin)
{
    if (CEnvironment::Instance().IsRestarting(device_type))
    {
        return;
    }
    if (const auto host = m_streamDataCallBack.Enter())
    {
        host(host->handle, host->user, dataType, const_cast<uint8_t*>(data), size);
    }

    const Block block{dataType, data, size, reverse, streamId};
    DumpBlock(block);
    if (IsLive())
    {
        m_tLastDataTime = XRT_TimeNow() / 1000;
    }
    if ((origin == BlockOrigin::Player || !IsUnwanted(block)) && AdmitBlock(block))
    {
        RouteBlock(block);
        CalculateStreamRate(block);
    }
}

void CPlayerManager::DumpBlock(const Block& block)
{
    const std::span<const uint8_t> bytes = block.Bytes();
    if (bytes.empty())
    {
        return;
    }
    CVpConfig::m_bIsTimeBegin = true;
    if (CVpConfig::m_iIsWriteWholeStream == 0)
    {
        return;
    }
    if (!m_bDumpFileNamed && stream_play_status)
    {
        m_bDumpFileNamed = m_pStreamDump->GetMp4FileName(m_stLogInfo.Prefix());
    }
    // The dump may have been switched on in mid-stream.
    if (!m_pStreamDump->GetIsExistHead())
    {
        const CStreamHead head = m_szStreamHead.Load();
        m_pStreamDump->WriteMp4File(QV_STREAM_HEAD, head.Bytes().data(), head.Bytes().size());
    }
    m_pStreamDump->WriteMp4File(block.type, bytes.data(), bytes.size());
}

bool CPlayerManager::IsUnwanted(const Block& block) const
{
    const SeekState seek = SeekNow();
    // The end of what the source was sending would shut out what it sends for the new position.
    const bool isMoving = seek.intake == SourceIntake::Repositioning || seek.isDragging;
    // What a source still sends of the old position, its head and its mark too, would begin the new one.
    return seek.intake == SourceIntake::Cut || IsOfOldPosition(seek, block.streamId, m_taken.Id()) ||
           (isMoving && block.type == QV_STREAM_PLAYBACK_FINISH);
}

bool CPlayerManager::AdmitBlock(const Block& block)
{
    switch (block.type)
    {
    case QV_STREAM_HEAD:
        return AdmitHead(block);
    case QV_STREAM_DATA:
        return AdmitData(block);
    case QV_STREAM_PLAYBACK_NEW_STREAM_MARK:
        OnNewStreamMark();
        return false;
    case QV_STREAM_PLAYBACK_FINISH:
        OnEndMark(block);
        return false;
    case QV_STREAM_PLAYBACK_EXCEPTION_END_MARK:
        ReportBrokenStream(QV_STATUS_TYPE_STREAM, QV_OK, "Stream PlayStreamAbnormal Error!!", block.streamId);
        LOG_INFO(m_stLogInfo, "[iHandle=%d] Get MessageInfo QV_STREAM_PLAYBACK_EXCEPTION_END_MARK!", Handle());
        return false;
    default:
        return true;
    }
}

bool CPlayerManager::AdmitHead(const Block& block)
{
    const bool clears = m_taken.TakeHead();
    PrepareNewStream(clears && IsClearAwaited());
    GoOnFromFetched(ChangeSeek({.kind = SeekEventKind::Head, .second = m_taken.StartSecond()}));
    BeginNewStream();

    // After a seamless switch the decoder goes on with the head that it has.
    if (!clears)
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d] QV_STREAM_HEAD", Handle());
        return false;
    }
    const CStreamHead head(block.Bytes());
    NoteSourceAbilities(head, block.streamId);
    ChooseFluidControl(head);
    return true;
}

void CPlayerManager::OnNewStreamMark()
{
    const TakenStream taken = m_taken.Now();
    PrepareNewStream(taken.clearsAtHead);
    GoOnFromFetched(ChangeSeek({.kind = SeekEventKind::NewStreamMark, .second = taken.startSecond}));
    BeginNewStream();
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, m_bSeamlessSwitchClearBuffer:%d] Get MessageInfo QV_STREAM_PLAYBACK_NEW_STREAM_MARK!",
             Handle(), taken.clearsAtHead);
}

bool CPlayerManager::AdmitData(const Block& block)
{
    const SeekActions actions = ChangeSeek({.kind = SeekEventKind::Data, .nowMs = Tick()});
    if (actions.clearsForLateMark)
    {
        ClearStreamBuffers();
        BeginNewStream();
        LOG_INFO(m_stLogInfo, "[iHandle=%d] Wait New_stream_mark over 2s, generate a new_stream_mark later", Handle());
    }
    if (!actions.admitsData)
    {
        LOG_DEBUG(m_stLogInfo, "[ihandle=%d, iDataType:%d, uSize:%u] DataCallBack End.", Handle(), block.type,
                  block.size);
        return false;
    }
    if (actions.reportsNewStream)
    {
        CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_NEW_STREAM, QV_OK, "Get New Stream Succ", block.streamId);
        uint32_t decodeType = m_uDecodeType;
        uint32_t displayType = m_uDisplayType;
        // Without an answer both stay as they were: the new stream is taken to be decoded and shown as the last.
        static_cast<void>(GetDecodeOrDisplayMode(decodeType, displayType));
        m_uDecodeType = decodeType;
        m_uDisplayType = displayType;
    }
    return true;
}

void CPlayerManager::OnEndMark(const Block& block)
{
    if (!m_taken.HandleEnd())
    {
        return;
    }
    CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_FINISHED, QV_OK, "Stream PlayBack Finish!",
                      block.streamId);
    ChangeSeek(SeekEventKind::StreamEnds);
    if (m_bIsDecode)
    {
        // The decoders of these two do not say when they have played out.
        if (const std::string decodeId = m_uDecodeId.Load();
            decodeId.starts_with("svac") || decodeId.starts_with("dahu"))
        {
            // Without a thread, the end of this stream goes untold.
            static_cast<void>(
                m_thCheckDecoderBuffer.Start([this, streamId = block.streamId](const CCancelToken& token) {
                    CheckDecoderBufferThread(token, streamId);
                }));
        }
        RouteBlock(block);
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iStreamID:%d, m_iStreamID:%d] STREAM_PLAYBACK_FINISH!", Handle(),
             block.streamId, m_taken.Id());
}

void CPlayerManager::PrepareNewStream(bool clearBuffers)
{
    if (clearBuffers)
    {
        ClearStreamBuffers();
    }
    else
    {
        m_memBufPool->PushData(true);
    }
    ChoosePoolFrames(IsFrame());
}

// The seek's state has begun the new stream already.
void CPlayerManager::BeginNewStream()
{
    m_taken.SetEndHandled(false);
    StopEndCheck();
}

void CPlayerManager::StopEndCheck()
{
    m_thCheckDecoderBuffer.Cancel();
}

void CPlayerManager::ClearStreamBuffers()
{
    ReleaseDelivery();
    // A pool that is not initialised holds nothing to clear.
    static_cast<void>(m_memBufPool->Clear(false));
    ClearInstantBuffer();
    PlayModule::CPlayCtrl& control = GetPlayCtrl();
    control.ClearBuf(0);
    // The call logs a refused start time, and the restart goes on.
    static_cast<void>(control.SetStreamStartTime(FRAMIX::kStartAtSecond, m_taken.StartSecond(), false));
    ChangeSeek(SeekEventKind::Cleared);
    playctrl_param_object.Set(&PlayCtrlParam::IsClearDecoderBuffer, false);
    SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
}

SeekActions CPlayerManager::ChangeSeek(const SeekEvent& event)
{
    return m_seek.Update([&](SeekState& state) {
        SeekStep step = JudgeSeek(state, event);
        state = step.state;
        return step.actions;
    });
}

// A play that begins where a drag has ended goes on from the picture that is shown.
void CPlayerManager::GoOnFromFetched(const SeekActions& actions)
{
    PlayModule::CPlayCtrl& control = GetPlayCtrl();
    if (actions.goesOnFromFetched)
    {
        // Each call logs its refusal, and the decoder plays on in its present mode.
        static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchSwitchMode, FRAMIX::kSwitchPrecise));
        static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchPlayFromCurrent, 0));
    }
}

void CPlayerManager::NoteSourceAbilities(const CStreamHead& head, int streamId)
{
    if (m_StreamMode == QV_MODE_KLS && m_bIsSmsUrl)
    {
        m_bStreamSeekable = m_bUrlHasSeekTime.load();
    }
    if (m_StreamMode != QV_MODE_CLOUD)
    {
        return;
    }
    if (head.GetKind() == HeadKind::Gateway || head.GetKind() == HeadKind::Dahua)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "QVStreamMode_CLOUD ThirdStream is not support Optimize!");
    }
    const bool isOwn = head.GetKind() == HeadKind::Own;
    ReportCapability(isOwn ? QV_STATUS_REVERSIBLE : QV_STATUS_NOT_REVERSIBLE, streamId);
    SetOptimised(isOwn, streamId);
    SetSeekable(streamId);
}

// The pool can cut only the own format into GOPs, and is of no use where the server drops the frames itself.
void CPlayerManager::ChooseFluidControl(const CStreamHead& head)
{
    if (m_iFluidMode == kNoFluidControl || !m_bPictrueMode || m_StreamMode == QV_MODE_NO_DECODE || bIsStartStream)
    {
        return;
    }
    const bool isOwn = head.GetKind() == HeadKind::Own && !m_strOriginalHeader.Load().starts_with("ZJOV");
    m_memBufPool->SetFluidControl(isOwn &&
                                  (m_bSmootchSwitchMode == 1 || !SourceSendsKeyFramesOnly() || !m_bOptimize_mode));
}

void CPlayerManager::RouteBlock(const Block& block)
{
    if (!m_bIsDecode)
    {
        return;
    }
    const bool pooled = !IsLive() && m_memBufPool->GetFluidControl();
    if (!pooled || m_memBufPool->InputData(block.type, block.data, block.size, block.reverse, block.streamId) != QV_OK)
    {
        KeepForReplay(block);
        DoDecodeProgress(block.type, block.data, block.size, block.streamId);
    }
}

// A source that runs at the speed of key frames would only flush the buffer. Its clip gets the data all the same.
void CPlayerManager::KeepForReplay(const Block& block)
{
    if (IsDecoderData(block.type))
    {
        const bool store = IsLive() || m_bSmootchSwitchMode == kPoolServesSpeeds || SourceSpeed() < kKeyFrameSpeed;
        playfile_manager->InputData(block.Bytes(), block.reverse, store);
    }
}

void CPlayerManager::CalculateStreamRate(const Block& block)
{
    constexpr float kBitsPerByte = 8;
    constexpr float kBitsPerKilobit = 1024;

    if (block.type == QV_STREAM_HEAD)
    {
        return;
    }
    m_uRateBytes += block.Bytes().size();
    const uint64_t now = Tick();
    if (m_tRateTick == kNoRateSpan)
    {
        // The first block opens the first span: no rate is known before it closes.
        m_tRateTick = now;
        return;
    }
    const uint64_t elapsedMs = now - m_tRateTick;
    const uint64_t intervalMs = m_iRateIntervalTime * kMsPerSecond;
    if (elapsedMs < intervalMs)
    {
        return;
    }
    if (m_uRateBytes == 0)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] No data in %dms interval", Handle(), static_cast<int>(intervalMs));
    }
    else
    {
        const float seconds = static_cast<float>(elapsedMs) / kMsPerSecond;
        m_fStreamRate = static_cast<float>(m_uRateBytes) * kBitsPerByte / kBitsPerKilobit / seconds;
        LOG_DEBUG(m_stLogInfo, "[ihandle=%d] Current stream rate: %.2f Kbps", Handle(), m_fStreamRate.load());
    }
    m_tRateTick = now;
    m_uRateBytes = 0;
}

void CPlayerManager::CheckDecoderBufferThread(const CCancelToken& token, int streamId)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] CheckDecoderBufferThread is Called.", Handle());
    // The decoder's statuses come on a thread of their own: the end waits until those of the last picture are told.
    std::optional<uint64_t> statesBeforeEnd;
    while (token.Sleep(kDecoderBufferCheckPeriod) && m_taken.IsEndHandled())
    {
        // Emptied by a clear, the decoder has not played out: the clear stops the check first.
        const PlayModule::CPlayCtrl& control = GetPlayCtrl();
        if (!statesBeforeEnd)
        {
            statesBeforeEnd = control.GetPlayedOutStates();
        }
        if (statesBeforeEnd && control.HasRaisedStates(*statesBeforeEnd) && !token.IsCancelled())
        {
            LOG_INFO(m_stLogInfo, "[iHandle=%d] DECODER_PLAYBACK_FINISH!", Handle());
            CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_DECODE_FINISHED, QV_OK, kPlayedOutText, streamId);
            break;
        }
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d] CheckDecoderBufferThread is end.", Handle());
}

} // namespace QuorvidPluginManager
