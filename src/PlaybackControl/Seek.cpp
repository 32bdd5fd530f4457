// Seeks. Each drops what is buffered; the head or mark of the new position then lets the decoder go on.

#include "Base/StringUtil.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"

#include <algorithm>
#include <cinttypes>

namespace QuorvidPluginManager
{
namespace
{

constexpr uint32_t kFirstYear = 1970;

constexpr DisplayWording kExtractWording = {"is succeed!", "is failed!"};

/// The other sources seek only by time texts.
constexpr bool SeeksByRecords(int streamMode)
{
    return IsKlsMode(streamMode) || streamMode == QV_MODE_RIVLET || streamMode == QV_MODE_CLOUD;
}

/// The sources that move within their session. The others are opened anew.
constexpr bool SeeksInSession(DecodeStreamMode mode)
{
    return mode == DecodeStreamMode::Kls || mode == DecodeStreamMode::KwomoOrRivlet ||
           mode == DecodeStreamMode::HttpOrCloud;
}

/// A live player has no recorded source to move.
int RefuseLiveSeek(const LogContext& log, int handle, const char* name)
{
    LOG_WARN(log, QV_ERR_NO_SOURCE, "[iHandle=%d] %s failed: the player has no recorded source.", handle, name);
    return QV_ERR_NO_SOURCE;
}

} // namespace

int CPlayerManager::RefuseMove(const char* name)
{
    if (IsLive())
    {
        return RefuseLive(name);
    }
    const int refusal = stream_play_status ? QV_OK : QV_ERR_NOT_PLAYING;
    if (refusal != QV_OK)
    {
        LOG_WARN(m_stLogInfo, refusal, "[iHandle=%d] %s is Fails!", Handle(), name);
    }
    return refusal;
}

int CPlayerManager::SeekByTimeV40(bool external, const std::string& time, const std::string& url)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bExternal:%d, BeginTime:%s] SeekByTimeV40 Start.", Handle(), external,
             time.c_str());
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    const bool reverse = m_hold.Now().m_bReverseStatus;
    int result = IsLive() ? RefuseLiveSeek(m_stLogInfo, Handle(), "SeekByTimeV40") : RefuseMove("SeekByTimeV40");
    result = result != QV_OK ? result : RefuseReTake("SeekByTimeV40", reverse);
    const int64_t position = GetUtcTimeT(time);
    if (result != QV_OK || position <= 0)
    {
        return result != QV_OK ? result : QV_ERR_PARAMS;
    }

    // The old stream's block in hand is through before the ID moves on: an end that it brings is told before, or not.
    IsDragging() ? EndDrag() : DropBufferedVideo();
    if (external)
    {
        const int streamId = m_taken.BeginTake();
        LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iStreamID:%d] SeekByTimeV40: stream ID incremented for seek operation.",
                 Handle(), streamId);
    }
    m_tSwitchTime = position;
    m_memBufPool->SetOutput(reverse);
    if (external)
    {
        SeekInHostsDirection();
    }
    if (url.starts_with("rtsp:"))
    {
        m_szUrl = url;
        LOG_INFO(m_stLogInfo, "[ihandle=%d,url=%s] SeekByTimeV40: RTSP URL stored for stream stitching.", Handle(),
                 url.c_str());
    }

    const int speed = GetPlayCtrl().GetCurrentSpeed();
    result = RefetchStream({.iMode = PlayMode(reverse, SourceDropsFramesAt(speed)),
                            .iSpeed = std::clamp(speed, kSlowestSourceSpeed, kFastestSourceSpeed),
                            .bIsClearBuf = true,
                            .pSeekTime = TimeText(position),
                            .iStreamID = m_taken.Id()});
    LOG_INFO(m_stLogInfo, "[ihandle=%d] SeekByTimeV40: RefetchStream returned %d.", Handle(), result);
    return result;
}

// After a step against the play the decoder runs the other way. A pause or frame mode stays: the decoder shows the new
// position's first picture, and holds it.
void CPlayerManager::SeekInHostsDirection()
{
    const ModeState mode = m_hold.Now();
    if (IsFrame())
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] SeekByTimeV40: currently in frame mode, exiting frame mode first.",
                 Handle());
    }
    else if (IsPause())
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] SeekByTimeV40: currently in pause mode, exiting pause mode first.",
                 Handle());
    }
    if (mode.m_bPlayReverseStatus != mode.m_bReverseStatus &&
        GetPlayCtrl().Turn(mode.m_bReverseStatus) == QV_OK) // The call logs a refusal.
    {
        m_hold.Change({.kind = ModeEventKind::DecoderTurned, .reverse = mode.m_bReverseStatus});
        playctrl_param_object.Set(&PlayCtrlParam::bResverPlay, mode.m_bReverseStatus);
    }
}

int CPlayerManager::SeekByTimeEx(const std::string& time, int streamId)
{
    const int64_t position = TimeCorrection(GetUtcTimeT(time));
    const std::string text = TimeText(position);
    LOG_INFO(m_stLogInfo, "[iHandle=%d, m_iTimeType=%d, strTime:%s, m_StreamMode=%d] SeekByTimeEx is Start.", Handle(),
             m_iTimeType.load(), text.c_str(), m_StreamMode.load());
    if (const DecodeStreamMode mode = playctrl_param_object.Get(&PlayCtrlParam::streamMode); !SeeksInSession(mode))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d,device_type=%d] StreamMode %d unsurport seek!", Handle(),
                 GetDeviceType(), static_cast<int>(mode));
        return QV_ERR_UNSUPPORTED;
    }

    // The new position's mark reads the start time, and may come before the call returns.
    const int64_t startBefore = m_taken.MoveStart(position / kMsPerSecond);
    const std::string form = m_strPlayFormType.Load();
    AwaitNewPosition(form.empty() || form.starts_with("third"));
    if (const int result = m_pTakeStream->SeekByTimeEx(text.c_str(), nullptr, streamId); result != QV_OK)
    {
        m_taken.PutBackStart(position / kMsPerSecond, startBefore);
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d,BeginTime=%s] SeekByTime is Failed.", Handle(), time.c_str());
        return result;
    }
    m_hold.Change({.kind = ModeEventKind::SourceHeld, .on = false}); // A seek ends the source's pause.
    LOG_INFO(m_stLogInfo, "[iHandle=%d,m_tStarTime=%" PRId64 "] SeekByTime is Success.", Handle(),
             position / kMsPerSecond);

    if (device_type == QVDeviceType_Dahua)
    {
        GetPlayCtrl().ClearBuf(0);
        // The call logs a refused start time, and the seek goes on from the new position.
        static_cast<void>(GetPlayCtrl().SetStreamStartTime(FRAMIX::kStartAtSecond, position / kMsPerSecond, false));
    }
    return QV_OK;
}

int CPlayerManager::SeekByTime(const QVTime& begin, const QVTime* end)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] QV_SeekByTime is Called.", Handle());
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (!IsPlayingFor("SeekByTime") || begin.dwYear < kFirstYear || (end != nullptr && end->dwYear < kFirstYear))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (IsLive())
    {
        return RefuseLiveSeek(m_stLogInfo, Handle(), "SeekByTime");
    }
    if (const int refusal = RefuseMove("SeekByTime"); refusal != QV_OK)
    {
        return refusal;
    }
    if (!SeeksByRecords(m_StreamMode))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d,device_type=%d] StreamMode %d unsurport seek!", Handle(),
                 GetDeviceType(), m_StreamMode.load());
        return QV_ERR_UNSUPPORTED;
    }
    if (!m_pTakeStream->PauseTakeStream(true, true))
    {
        const int error = PlaybackLogical::CTakeStream::GetLastErrorCode();
        LOG_WARN(m_stLogInfo, error, "[iHandle=%d] PauseTakeStream is Fails.", Handle());
        return error;
    }
    m_hold.Change({.kind = ModeEventKind::SourceHeld, .on = true});

    DropBufferedVideo();
    m_tSwitchTime = GetUtcTimeT(begin);
    m_taken.SetStart(0);
    AwaitNewPosition(true);
    const bool reverse = m_bOptimize_mode && m_hold.Now().m_bReverseStatus;
    const int result = reverse ? m_pTakeStream->SeekReverseByTime(&begin, end) : m_pTakeStream->SeekByTime(&begin, end);
    if (result != QV_OK)
    {
        AcceptPresentStream();
    }
    // The seek answers for itself. A resume that the source refuses is asked again.
    m_hold.PauseSource(*this, false);
    return Conclude(result, "", kControlWording);
}

// The source begins anew with a head or a mark, and the buffers are cleared there. Nothing is lost if it refuses.
int CPlayerManager::SetExtractFrame(int extractFrame, const char* time, int extractType)
{
    if (IsLive())
    {
        return QV_ERR_NO_SOURCE;
    }
    const std::string values =
        Base::Format(",iExtractFrame=%d,iExtractType=%d,pTime=%s", extractFrame, extractType, Base::TextOrEmpty(time));
    const CControlScope control(m_control);
    if (!control)
    {
        return Conclude(QV_ERR_UNSUPPORTED, values, kExtractWording);
    }
    const bool restarts = m_StreamMode != QV_MODE_KWOMO && !IsClearAwaited();
    const SourceIntake intake = SeekNow().intake;
    bool keptHeads = true;
    if (restarts)
    {
        m_taken.SetStart(0);
        keptHeads = AwaitClear();
        ChangeSeek(SeekEventKind::Restart);
    }

    const int result = m_pTakeStream->SetExtractFrame(extractFrame, time, extractType);
    if (restarts && result != QV_OK)
    {
        playctrl_param_object.Set(&PlayCtrlParam::IsClearDecoderBuffer, false);
        m_taken.SetClearsAtHead(keptHeads);
        ChangeSeek({.kind = SeekEventKind::RestartRefused, .intake = intake});
    }
    m_hCheckBuffer.Set();
    return Conclude(result, values, kExtractWording);
}

} // namespace QuorvidPluginManager
