// What all starts and stops of a recording share.

#include "StreamPath/RecordedStart.h"

#include "Base/TimeUtil.h"
#include "Base/Trace.h"
#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/Clock.h"
#include "StreamPlayback/TakeStream.h"

#include <cinttypes>
#include <utility>

namespace QuorvidPluginManager
{
namespace
{

using Base::TimeUtil::ISOTimeToTimeT;

constexpr std::string_view kSeekTimeKey = "seekTime=";

} // namespace

std::string& OpeningTime(RecordedStart& start)
{
    const bool fromEnd = start.reverse && ISOTimeToTimeT(start.endTime) >= ISOTimeToTimeT(start.beginTime);
    return fromEnd ? start.endTime : start.beginTime;
}

/// How much of a request the pool holds already.
enum class CPlayerManager::BufferedPart
{
    None,
    Beginning,
    All,
};

std::string SeekTimeOf(std::string_view url)
{
    constexpr size_t kLongestTime = 29;
    const size_t key = url.find(kSeekTimeKey);
    const std::string_view time = key == url.npos ? "" : url.substr(key + kSeekTimeKey.size(), kLongestTime);
    return std::string(time.substr(0, time.find('&')));
}

std::string WithSeekTime(std::string url, std::string_view time)
{
    if (!url.ends_with('?') && !url.ends_with('&'))
    {
        url += url.find('?') == url.npos ? '?' : '&';
    }
    return url.append(kSeekTimeKey).append(time);
}

int TransportOf(std::string_view url)
{
    return url.find("RVQ") != url.npos ? kRvqTransport : 0;
}

bool CPlayerManager::PrepareRecorded(RecordedStart& start)
{
    EndDrag();
    start.streamId = start.bExternal ? m_taken.BeginTake() : start.operate.iStreamID;
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iStreamID:%d] %s is param.", Handle(), start.streamId, start.name);

    // What is buffered for one direction cannot be followed by a stream in the other.
    start.clearDecoderBuffer = start.clearDecoderBuffer || start.reverse != m_hold.Now().m_bPlayReverseStatus;

    const BufferedPart buffered = FindBufferedPart(start);
    if (buffered == BufferedPart::All)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] %s is not need run!", Handle(), start.name);
        CutSource();
        EndAtBufferEdge(start.reverse, start.streamId);
        return false;
    }

    CloseRunningSource(start.clearDecoderBuffer);
    if (start.bExternal || start.clearDecoderBuffer)
    {
        PlayBeforSet(start.beginTime);
    }
    if (buffered == BufferedPart::Beginning)
    {
        SkipBufferedPart(start);
    }
    if (start.bExternal)
    {
        ForgetLastPlayback(start);
    }
    EnterRecordedState(start);
    AimDecoder(start);
    SetStartTime(start);
    SetUpPool(start);
    return true;
}

// A host that keeps the buffers may ask for a range of which the pool holds the beginning, or all.
CPlayerManager::BufferedPart CPlayerManager::FindBufferedPart(const RecordedStart& start)
{
    const bool pooled = m_memBufPool->GetFluidControl();
    const bool looks =
        pooled ? start.continuation != Continuation::None : start.continuation == Continuation::FromPoolOrDecoder;
    if (!start.bExternal || start.clearDecoderBuffer || !looks || !SeekTimeOf(start.url).empty())
    {
        return BufferedPart::None;
    }
    const int64_t edge = TimeCorrection(pooled ? BufferEdge(start.reverse) : GetPlayCtrl().GetCurPlaySysTime());
    const int64_t earliest = GetMinOrMaxTime(false, start.beginTime, start.endTime);
    const int64_t latest = GetMinOrMaxTime(true, start.beginTime, start.endTime);
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, strBeginTime=%s, strEndTime=%s, tStreamContrlTime=%" PRId64
             "] changemode time compare in %s!",
             Handle(), start.beginTime.c_str(), start.endTime.c_str(), edge, start.name);
    if (edge <= 0 || earliest == 0)
    {
        return BufferedPart::None;
    }
    if (start.reverse ? edge <= earliest : edge >= latest)
    {
        return BufferedPart::All;
    }
    return pooled && earliest < edge && edge < latest ? BufferedPart::Beginning : BufferedPart::None;
}

// The new stream joins on to the pool as a re-take does, so that no frame plays twice.
void CPlayerManager::SkipBufferedPart(RecordedStart& start)
{
    m_memBufPool->PushData(false);
    m_memBufPool->GetPlayEndtime();
    OpeningTime(start) = EdgeTimeText(TimeCorrection(BufferEdge(start.reverse)), start.reverse);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, strBeginTime=%s, strEndTime=%s] %s use membuf time!", Handle(),
             start.beginTime.c_str(), start.endTime.c_str(), start.name);
}

void CPlayerManager::CloseRunningSource(bool clearPool)
{
    EndFrameBackReplay();
    StopEndCheck();

    // Release the source first, wherever it is blocked: stopping it waits for its delivery.
    ChangeSeek(SeekEventKind::Cut);
    m_memBufPool->ReleaseInput();
    if (clearPool)
    {
        ReleaseDelivery();
    }
    else if (!m_memBufPool->GetFluidControl())
    {
        SetThrowErrStreamFlag(FRAMIX::kThrowInput);
    }
    if (stream_play_status.exchange(false))
    {
        StopPlayStream();
    }
    if (clearPool)
    {
        ReleaseDelivery(); // The source's last head may have taken it back.
        // A pool that is not initialised holds nothing to clear.
        static_cast<void>(m_memBufPool->Clear(false));
    }
    SetThrowErrStreamFlag(FRAMIX::kThrowNothing);

    m_taken.SetEndHandled(false);
    m_hold.Change({.kind = ModeEventKind::SourceHeld, .on = false});
    ChangeSeek(SeekEventKind::SourceClosed);
}

void CPlayerManager::ForgetLastPlayback(const RecordedStart& start)
{
    if (std::exchange(m_bClearDecoderBufferSave, start.clearDecoderBuffer))
    {
        m_iReverseAbility = -1;
    }
    m_iDecodeType = QV_DECODE_ALL_FRAMES;
    m_hold.Change({.kind = ModeEventKind::Start, .reverse = start.reverse});
    m_bIsOutOfTime = false;
    m_bRangeNarrowed = false;
    m_pendingReTake.Store(std::nullopt);
    OptimizeCapability(start.url.c_str(), static_cast<int>(start.url.size()));
}

void CPlayerManager::EnterRecordedState(RecordedStart& start)
{
    start.taskSpeed = GetCurTaskSpeed();
    m_sourceAsk.Store({.speed = start.taskSpeed, .keyFramesOnly = false});
    m_hold.Change({.kind = ModeEventKind::SourceTurned, .reverse = start.reverse});
    m_StreamMode = start.streamMode;
    m_dwStartTick = XRT_GetTimeTick();
    m_bSetAVKey = false;
    m_bIsFinishFirstSend = false;
    if (start.clearDecoderBuffer)
    {
        m_timeErr = 0;
        m_taken.SetClearsAtHead(true);
        ChangeSeek(SeekEventKind::Cleared);
    }
    bIsStartStream = start.streamOnly;
    m_bIsDecode = start.decode;
    stream_play_status = true;
}

// The decoder goes on through the new stream's head, unless it runs the wrong way or draws in another window.
void CPlayerManager::AimDecoder(const RecordedStart& start)
{
    const bool moves = start.bExternal && start.clearDecoderBuffer && start.window != m_hStartedWnd;
    const bool turns =
        m_hold.Change({.kind = ModeEventKind::DecoderStarted, .reverse = start.reverse, .on = moves}).happened;
    if (turns || moves)
    {
        m_szStreamHead.Store({});
        m_szDecodeHead.Store({});
        m_szStartedHead.Store({});
    }
    playctrl_param_object.Update([&](PlayCtrlParam& param) {
        param.m_hPlayWnd = start.bExternal ? start.window : param.m_hPlayWnd;
        param.m_bIsPreview = false;
        param.bResverPlay = start.reverse;
        param.streamMode = start.decoderMode;
        param.IsSmallEagleEyeAbility = start.smallEagleEye;
        param.IsClearDecoderBuffer = start.clearDecoderBuffer && start.decode;
        param.m_strSecretKey = start.secretKey;
    });
}

// Only a request by texts hides the pictures before its time. One by QVTime shows from the key frame on.
void CPlayerManager::SetStartTime(RecordedStart& start)
{
    int64_t askedFor = GetUtcTimeT(start.reverse ? start.stEndTime : start.stBeginTime);
    if (!start.beginTime.empty() && !start.endTime.empty())
    {
        const bool seeksOnceOpen = start.operate.iOperateType != OperateType::None;
        const std::string seekTime = seeksOnceOpen ? start.operate.pSeekTime : SeekTimeOf(start.url);
        askedFor = GetUtcTimeT(seekTime.empty() ? OpeningTime(start) : seekTime);
        m_taken.SetStart(askedFor / kMsPerSecond);
        LOG_INFO(m_stLogInfo, "[ihandle=%d, m_tStarTime=%" PRId64 ", begin_time=%s] PlayBack Params", Handle(),
                 m_taken.StartSecond(), start.beginTime.c_str());
    }
    if (start.clearDecoderBuffer || !SeekNow().isRendered)
    {
        m_tSwitchTime = askedFor;
    }
}

// A pool whose ring cannot be made passes no data, and the stream goes straight to the decoder.
void CPlayerManager::SetUpPool(const RecordedStart& start)
{
    m_memBufPool->SetLinkInfo(Handle(), m_stLogInfo.Prefix());
    const int configured = CVpConfig::m_iIsOpenStreamControl;
    if (configured != CVpConfig::kStreamControlNotSet)
    {
        m_iFluidMode = configured;
    }
    if (m_iFluidMode != kNoFluidControl)
    {
        StartFlowControl();
        m_memBufPool->SetTimeType(m_iTimeType, m_strTimeZone.Load());
        m_memBufPool->SetOutput(start.reverse);
    }
    m_memBufPool->SetFluidControl(m_iFluidMode != kNoFluidControl && start.decode);
    LOG_INFO(m_stLogInfo, "[ihandle=%d,m_iFluidMode=%d, CVpConfig::m_iIsOpenStreamControl=%d] buffer_stream init.",
             Handle(), m_iFluidMode.load(), configured);
}

void CPlayerManager::FillSourceParam(TakeStreamParam& param, const RecordedStart& start)
{
    param.pFuncCallBack = this;
    param.tBeginTime = Base::TimeUtil::DVRTime2TimeT(start.stBeginTime);
    param.tEndTime = Base::TimeUtil::DVRTime2TimeT(start.stEndTime);
    param.bReverseStream = start.reverse;
    param.stLogContext = m_stLogInfo;
    param.stOperateParam = start.operate;
    param.iStreamID = start.streamId;
}

template <typename Param>
Param CPlayerManager::RangeSourceParam(const RecordedStart& start, const std::string& user, const std::string& password)
{
    Param param;
    FillSourceParam(param, start);
    param.strURL = start.url;
    param.strDeviceLoginName = user;
    param.strDevicePassword = password;
    param.strToken = token_value.Load();
    param.bTokenEnable = !param.strToken.empty();
    param.strBeginTime = start.beginTime;
    param.strEndTime = start.endTime;
    param.iTaskSpeed = start.taskSpeed;
    param.iRtspTimeout = stream_timeout;
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d] PlayBack Params: pBeginTime : %s, pEndTime : %s, sUrl is length: %zu, iTaskSpeed=%d, "
             "is_token_enable %s",
             Handle(), start.beginTime.c_str(), start.endTime.c_str(), start.url.size(), start.taskSpeed,
             param.bTokenEnable ? "true" : "false");
    return param;
}

DeviceTakeStreamParam CPlayerManager::DeviceSourceParam(const RecordedStart& start, const std::string& user,
                                                        const std::string& password)
{
    return RangeSourceParam<DeviceTakeStreamParam>(start, user, password);
}

KLSTakeStreamParam CPlayerManager::KlsSourceParam(const RecordedStart& start, const std::string& user,
                                                  const std::string& password)
{
    auto param = RangeSourceParam<KLSTakeStreamParam>(start, user, password);
    param.i64TraceContext = Base::Trace::Current();
    if (!start.streamOnly)
    {
        param.strURL = WithQueryFlags(start.url);
    }
    if (start.streamMode == QV_MODE_NO_DECODE)
    {
        param.enumMode = TakeMode::Download;
    }
    else if (!start.streamOnly)
    {
        param.sUserWaterContent = m_strWaterConfig.Load();
        param.eStreamMode = start.streamMode;
    }
    return param;
}

int CPlayerManager::StopPlayBack()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] StopPlayBack is called!", Handle());
    return StopRecorded("Stop Stream Succ", "Stop Stream Fail");
}

int CPlayerManager::StopRecorded(const char* stoppedText, const char* failedText)
{
    const CWaitPermit permit(m_control);
    if (IsLive() || !permit)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d,device_type=%d]  StopPlay of playctrl is Failed%s!",
                 Handle(), GetDeviceType(), IsLive() ? ", PlayType is Wrong" : "");
        return QV_ERR_UNSUPPORTED;
    }

    // The host is told when the control lock is free again, so that it can start anew from the status.
    // The stop goes on whether or not the group lets go.
    static_cast<void>(LeaveSyncGroup());
    if (!CloseRecorded())
    {
        CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_STOP_FAILED, QV_ERR_NOT_PLAYING, failedText, 0);
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d,DeviceType=%d] StopPlayBack is Fail.", Handle(),
                 GetDeviceType());
        return QV_ERR_NOT_PLAYING;
    }
    m_endGate.AwaitEnds();
    CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_STOPPED, QV_OK, stoppedText, 0);
    LOG_INFO(m_stLogInfo, "[iHandle=%d,devicetype=%d]StopPlayBack is Success.", Handle(), GetDeviceType());
    return QV_OK;
}

bool CPlayerManager::CloseRecorded()
{
    const CControlScope control(m_control);
    if (!control)
    {
        return false;
    }
    const bool wasOpen = stream_play_status;
    EndDrag();
    // There may be no picture session to end, and the stop goes on either way.
    static_cast<void>(m_pTakeStream->StopPicture(0));
    if (wasOpen)
    {
        m_bIsDecode = false;
        MarkDecoderStopped();
        EndClipsOfStream();
        CloseRunningSource(true);
        EndFilePlay();
        ClearInstantBuffer();
        MarkDecoderStopped(); // The source's last head may have started the decoder again.
        // The stop goes on whatever the decoder answers.
        static_cast<void>(StopPlay(play_type, device_type, true));
        // A pool that is not initialised holds nothing to clear.
        static_cast<void>(m_memBufPool->Clear(true));
        // The host hears no end of a stream that it has stopped: StopRecorded waits for one that is being told.
        m_taken.BeginTake();
    }
    EndClipsOfStream(); // A clip outlives a stream that was left to play out.
    ResetPlayState();
    EndLinkReports();
    EndTrace();
    return wasOpen;
}

void CPlayerManager::ResetPlayState()
{
    bIsStartStream = false;
    m_timeErr = 0;
    m_iDecodeType = QV_DECODE_ALL_FRAMES;
    m_hold.Change(ModeEvent{ModeEventKind::Reset});
    m_sourceAsk.Set(&SourceAsk::keyFramesOnly, false);
    m_taken.SetClearsAtHead(true);
    ChangeSeek(SeekEventKind::Cleared);
    m_iReverseAbility = -1;
    m_szStartedHead.Store({});
}

} // namespace QuorvidPluginManager
