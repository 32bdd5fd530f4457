// How the decoder's states become the player's statuses.

#include "DecodeAdapter/PlayCtrl.h"

#include "Common/PlayCtrlOwner.h"

#include <algorithm>
#include <array>

namespace PlayModule
{
namespace
{

struct StateReport
{
    int state;
    int status;
    const char* text = nullptr; ///< Null passes the decoder's own on.
};

// The states that are given by number belong to the interface, but our decoder has no cause to raise them.
constexpr auto kStateReports = std::to_array<StateReport>({
    {0, QV_STATUS_DECODE_IDLE, "Decode is StateNULL"},
    {FRAMIX::kStateStarted, QV_STATUS_DECODE_STARTED, "Decode is StatePlaySucc"},
    {2, QV_STATUS_DECODE_FAILED, "Decode is StatePlayFailed!"},
    {5, QV_STATUS_CLIP_FAILED, "Decode is StateClipsFailed"},
    {6, QV_STATUS_CLIP_EXCEPTION, "Decode is StateClipsException"},
    {10, QV_STATUS_SNAPSHOT_SAVED},
    {11, QV_STATUS_NEED_KEY, "Stream StateNeedInputKey"},
    {12, QV_STATUS_GPU_DECODING, "Decode is StateGpuSucc"},
    {FRAMIX::kStateRuntimeError, QV_STATUS_DECODE_EXCEPTION, "Decode is RunTimeException"},
    {14, QV_STATUS_DECODER_NOTICE},
    {FRAMIX::kStateFirstPicture, QV_STATUS_FIRST_PICTURE, "Decode is OnDisplaySuccess"},
    {16, QV_STATUS_RECORD_FINISHED, "Decode is RecordFinished"},
    {FRAMIX::kStateQualityReport, QV_STATUS_QUALITY_INFO},
    {FRAMIX::kStateSoftwareDecoding, QV_STATUS_SOFTWARE_DECODING, "GPUDecode Change to SoftDecode"},
    {FRAMIX::kStateGroupWait, QV_STATUS_SYNC_WAITING, "Syn playback window long Wait."},
    {FRAMIX::kStateFinished, QV_STATUS_DECODE_FINISHED, "Playback DecodeFinished!"},
    {FRAMIX::kStateFirstScreenReport, QV_STATUS_FIRST_SCREEN_INFO},
    {24, QV_STATUS_DECODE_TIME_INFO},
    {FRAMIX::kStateRenderOver, QV_STATUS_SEEK_RENDERED},
    {135, QV_STATUS_NEXT_DECODE_TIME_INFO},
    {FRAMIX::kStateGroupResume, QV_STATUS_SYNC_RESUMED, "Syn playback window long Resume."},
    {501, QV_STATUS_PROCESS_START_FAILED},
    {502, QV_STATUS_PROCESS_LOST},
    {503, QV_STATUS_PROCESS_RESTARTED},
});

} // namespace

void CPlayCtrl::PlayStateCallBack(int state, int code, std::string text, FRAMIX::StateMode mode)
{
    LOG_INFO("[enumStateType=%d, iErrorCodeIn:%d, str_picPath:%s] PlayStateCallBack is Success!", state, code,
             text.c_str());
    const auto report = std::ranges::find(kStateReports, state, &StateReport::state);
    if (report == kStateReports.end())
    {
        return;
    }
    if (state == FRAMIX::kStateFinished)
    {
        // The code is the stream's ID.
        CallBackEnd(report->status, report->text, code, {.stepping = mode.isStepping, .backward = mode.isBackward});
        return;
    }
    CallBackErrorInfo(QV_STATUS_TYPE_DECODER, report->status, code, report->text ? report->text : std::move(text), 0);
}

void CPlayCtrl::CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId)
{
    if (CPlayCtrlOwner* owner = m_pOwner)
    {
        owner->CallBackErrorInfo(type, status, errorCode, std::move(text), streamId);
        LogTold(status, errorCode);
    }
}

void CPlayCtrl::CallBackEnd(int status, std::string text, int streamId, EndMode mode)
{
    if (CPlayCtrlOwner* owner = m_pOwner)
    {
        owner->CallBackEnd(QV_STATUS_TYPE_DECODER, status, std::move(text), streamId, mode);
        LogTold(status, QV_OK);
    }
}

void CPlayCtrl::LogTold(int status, int errorCode) const
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,Status=%d,ErrorCode=%d] CallBackErrorInfo!", Handle(), status, errorCode);
}

} // namespace PlayModule
