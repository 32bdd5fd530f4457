#include "PlayerCore/PlayerManager.h"

#include "BufferPool/MemBufPool.h"
#include "PlayerCore/Environment.h"
#include "Runtime/Mutex.h"

#include <optional>

namespace QuorvidPluginManager
{

struct CPlayerManager::Status
{
    int type;
    int status;
    int errorCode;
    std::string text;
    int streamId;
    EndMode endMode; ///< Of an end.
};

void CPlayerManager::CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId)
{
    Status report{type, status, errorCode, std::move(text), streamId};
    if (!Admits(report))
    {
        return;
    }
    if (IsEnd(report.status))
    {
        // The reporters of these have met the end just now.
        report.endMode = EndModeNow();
        PassEnd(report);
        return;
    }
    if (ReactTo(report))
    {
        TellHost(report);
    }
}

void CPlayerManager::CallBackEnd(int type, int status, std::string text, int streamId, EndMode mode)
{
    Status report{type, status, QV_OK, std::move(text), streamId, mode};
    if (Admits(report))
    {
        PassEnd(report);
    }
}

void CPlayerManager::TellOnly(int type, int status, int errorCode, std::string text, int streamId)
{
    const Status report{type, status, errorCode, std::move(text), streamId};
    if (Admits(report))
    {
        TellHost(report);
    }
}

bool CPlayerManager::Admits(const Status& status) const
{
    LOG_INFO(
        m_stLogInfo,
        "[ihandle=%d, status=%d, type=%d ,ErrorCode=0x%08x, ErrorInfo=%s, iStreamID:%d] CallBackErrorInfo is Call.",
        Handle(), status.status, status.type, status.errorCode, status.text.c_str(), status.streamId);
    return !CEnvironment::Instance().IsRestarting(device_type) || status.status == QV_STATUS_PROCESS_RESTARTED;
}

EndMode CPlayerManager::EndModeNow()
{
    return {.stepping = IsFrame(), .backward = m_hold.Now().m_bPlayReverseStatus};
}

void CPlayerManager::PassEnd(Status& status)
{
    m_endGate.Pass([&] {
        if (ReactTo(status))
        {
            TellHost(status);
        }
    });
}

bool CPlayerManager::IsEnd(int status)
{
    return status == QV_STATUS_STREAM_FINISHED || status == QV_STATUS_DECODE_FINISHED;
}

bool CPlayerManager::ReactTo(Status& status)
{
    switch (status.status)
    {
    case QV_STATUS_STREAM_STARTED:
        m_hold.Change({.kind = ModeEventKind::SourceHeld, .on = false});
        return true;
    case QV_STATUS_STREAM_FAILED:
        ChangeSeek(SeekEventKind::StreamEnds);
        m_taken.SetEndHandled(true);
        LOG_INFO(m_stLogInfo, "[ihandle=%d] QVPlayControlStatus_StatePlayStreamFail called.", Handle());
        return true;
    case QV_STATUS_STREAM_ABNORMAL:
        EndBrokenStream(status);
        return false;
    case QV_STATUS_STREAM_FINISHED:
    case QV_STATUS_DECODE_FINISHED:
        return ReactToEnd(status);
    case QV_STATUS_DECODE_STARTED:
        MarkDecoderPlaying();
        return true;
    case QV_STATUS_DECODE_FAILED:
        m_bPlay = false;
        return true;
    case QV_STATUS_SEEK_RENDERED:
        ChangeSeek(SeekEventKind::Rendered);
        return true;
    case QV_STATUS_DECODE_TIME_INFO:
        m_memBufPool->SetCheckStream();
        return false;
    case QV_STATUS_QUALITY_INFO:
        SendLinkDecodeInfo(status.text, false);
        return false;
    case QV_STATUS_FIRST_PICTURE:
    case QV_STATUS_FIRST_SCREEN_INFO:
        ReportFirstScreen(status.status, status.text);
        return status.status == QV_STATUS_FIRST_PICTURE;
    case QV_STATUS_NEXT_DECODE_TIME_INFO:
        return false;
    case QV_STATUS_PROCESS_EXCEPTION:
    case QV_STATUS_PROCESS_START_FAILED:
    case QV_STATUS_PROCESS_LOST:
    case QV_STATUS_PROCESS_RESTARTED:
        DoDecodeProcessStateInfo(status);
        return false;
    default:
        return true;
    }
}

// The end of a stream that a seek or a change of mode has replaced is of no interest to the host. An end that a step
// met is the step's, also where the host has left frame mode or turned before it is told.
bool CPlayerManager::ReactToEnd(Status& status)
{
    const bool decoded = status.status == QV_STATUS_DECODE_FINISHED;
    if (decoded)
    {
        m_taken.SetEndHandled(false);
    }
    if (const auto [stepping, backward] = status.endMode; stepping && decoded)
    {
        status.status = backward ? QV_STATUS_STEP_BACK_DECODE_FINISHED : QV_STATUS_STEP_DECODE_FINISHED;
    }
    else if (stepping)
    {
        status.status = backward ? QV_STATUS_STEP_BACK_STREAM_FINISHED : QV_STATUS_STEP_STREAM_FINISHED;
        status.text = backward ? "Stream PlayBack FrameBack Finish!" : "Stream PlayBack Frame Finish!";
    }
    status.errorCode = QV_OK;
    return status.streamId == m_taken.Id() && (!decoded || IsEndUntold(status.streamId, status.endMode.backward));
}

// The pool sends its end again after each change of mode, also where the decoder had shown the end already.
bool CPlayerManager::IsEndUntold(int streamId, bool backward)
{
    const int64_t end = int64_t{streamId} * 2 + (backward ? 1 : 0);
    return m_iEndTold.exchange(end) != end;
}

// With an end mark behind it, what has been buffered still plays out. The host is told first: once the mark is in,
// the decoder may finish, and the host would hear of the play-out before it heard of the break that caused it.
void CPlayerManager::EndBrokenStream(const Status& status)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] QVPlayControlStatus_StatePlayStreamAbnormal called.", Handle());
    m_taken.SetEndHandled(true);
    TellHost(status);
    PlayOutWhatCame(status.streamId);
}

void CPlayerManager::PlayOutWhatCame(int streamId)
{
    if (m_memBufPool->InputData(QV_STREAM_PLAYBACK_FINISH, nullptr, 0, m_hold.Now().m_bStreamReverse, streamId) !=
        QV_OK)
    {
        DoDecodeProgress(QV_STREAM_PLAYBACK_FINISH, nullptr, 0, streamId);
    }
}

void CPlayerManager::MarkDecoderStarting()
{
    const CScopedLock lock(m_mtxPlay);
    m_bDecoderStarted = true;
}

void CPlayerManager::MarkDecoderPlaying()
{
    CEnvironment::Instance().SetDecodePlaySucc(device_type);
    const CScopedLock lock(m_mtxPlay);
    if (m_bDecoderStarted)
    {
        m_bPlay = true;
    }
}

void CPlayerManager::MarkDecoderStopped()
{
    const CScopedLock lock(m_mtxPlay);
    m_bDecoderStarted = false;
    m_bPlay = false;
}

void CPlayerManager::TellHost(const Status& status)
{
    // A start or a stop must not run in the middle of the one that this thread is making.
    std::optional<CCallbackScope> underControl;
    if (m_control.IsHeldByThisThread())
    {
        underControl.emplace(m_control);
    }
    if (const auto host = m_msgCallBack.Enter())
    {
        host(host->handle, status.status, status.type, status.errorCode, status.text.c_str(),
             static_cast<int>(status.text.size()), host->user);
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d,status=%d,type=%d,ErrorCode=0x%08x,ErrorInfo=%s] CallBackErrorInfo End.",
             Handle(), status.status, status.type, status.errorCode, status.text.c_str());
}

void CPlayerManager::DoDecodeProcessStateInfo(Status status)
{
    CEnvironment& environment = CEnvironment::Instance();
    environment.SetLockPMCallbackFlag(device_type);
    if (status.status == QV_STATUS_PROCESS_START_FAILED && environment.HasPlayed(device_type))
    {
        status.status = QV_STATUS_PROCESS_LOST;
    }
    TellHost(status);
    HandleCallBackErrorInfo(status);
}

void CPlayerManager::HandleCallBackErrorInfo(const Status& status)
{
    const CScopedLock lock(m_mtxHandleMsgCallBack);
    if (m_pHandleMsgCallBack != nullptr)
    {
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d,status=%d,type=%d,ErrorCode=0x%08x,ErrorInfo=%s,DeviceType=%d] HandleCallBackErrorInfo",
                 Handle(), status.status, status.type, status.errorCode, status.text.c_str(), GetDeviceType());
        m_pHandleMsgCallBack(Handle(), status.status, status.type, status.errorCode, status.text.c_str(),
                             static_cast<int>(status.text.size()), device_type);
    }
}

} // namespace QuorvidPluginManager
