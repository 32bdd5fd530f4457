// Steps that the file player makes: in an instant replay, in a local file, and back through a recording whose stream
// only runs forward.

#include "DecodeAdapter/PlayCtrl.h"
#include "InstantReplay/InstantManager.h"
#include "PlayerCore/PlayerManager.h"
#include "quorvid/control.h"

namespace QuorvidPluginManager
{

int CPlayerManager::StepFile(bool forward, int state)
{
    const PlayFileStatus status = playFile_status;
    if (IsLive() && status != PlayFileStatus::InstantReplay)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
                 "[iHandle=%d] Frame failed: playFile_status=%d, not in INSTANT_STATUS.", Handle(),
                 static_cast<int>(status));
        return QV_ERR_UNSUPPORTED;
    }
    const int result = IsLive() || state == QV_FRAME_STEP ? FilePlayer().Frame(forward) : FilePlayer().Pause(false);
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d] Frame failed: playfile_manager.Frame returned %d.", Handle(),
                 result);
    }
    return result;
}

bool CPlayerManager::StepsBackByReplay() const
{
    return m_iFluidMode == kNoFluidControl && !m_bOptimize_mode && !m_hold.Now().m_bPlayReverseStatus;
}

int CPlayerManager::FrameBack(bool forward)
{
    if (const int result = m_hold.Now().m_bFrameBackReplay ? QV_OK : StartFrameBackReplay(); result != QV_OK)
    {
        return result;
    }
    const int result = FilePlayer().Frame(forward);
    if (result == QV_ERR_STEP_TIMEOUT)
    {
        // The replay holds all that the steps may show, so this is its first picture: the edge of the range, where
        // the picture stays.
        TellReplayBegin();
        return QV_OK;
    }
    if (result != QV_ERR_END_OF_FILE)
    {
        return result;
    }
    EndFrameBackReplay();
    m_hold.Change(ModeEvent{ModeEventKind::StepsForgotten});
    return GetPlayCtrl().Normal(false);
}

// The replay's player tells no end, so the end check tells the one that the step has met, as the pool's steps tell
// theirs. The host hears of it once.
void CPlayerManager::TellReplayBegin()
{
    const auto tell = [this, streamId = m_taken.Id()](const CCancelToken& token) {
        if (!token.IsCancelled())
        {
            CallBackEnd(QV_STATUS_TYPE_STREAM, QV_STATUS_DECODE_FINISHED, kPlayedOutText, streamId,
                        {.stepping = true, .backward = true});
        }
    };
    // Without a thread, the end goes untold; the step has its answer all the same.
    static_cast<void>(m_thCheckDecoderBuffer.Start(tell));
}

// The stream's decoder holds its picture meanwhile, and goes on from there afterwards.
int CPlayerManager::StartFrameBackReplay()
{
    PlayModule::CPlayCtrl& control = GetPlayCtrl();
    if (control.GetCurPlaySysTime() == FRAMIX::kNoTime)
    {
        const int error = control.GetLastError();
        LOG_WARN(m_stLogInfo, error, "[ihandle=%d] Frame is Fails,GetCurPlaySysTime failed!", Handle());
        return error != QV_OK ? error : QV_ERR_DECODER_OTHER;
    }
    const int speedBefore = control.GetCurrentSpeed();
    LOG_INFO(m_stLogInfo, "[ihandle=%d] PauseTakeStream!", Handle());
    m_hold.PauseSource(*this, true);
    HoldForStep();
    TakeWindowFromStream();

    PlayModuleFile::FileStart start = FileStartIn(PlayWindow());
    start.startTime = control.GetCurPlaySysTime();
    // A rotation that the file player refuses leaves its picture as the file has it; the steps go on.
    static_cast<void>(FilePlayer().SetRotate(m_iRotateRegionNum, m_iRotateType));
    const int result = playfile_manager->PlayBackFrame(std::move(start));
    if (result == QV_OK)
    {
        playFile_status = PlayFileStatus::FrameReplay;
        m_hold.Change({.kind = ModeEventKind::FrameBackBegins, .speed = speedBefore});
    }
    else
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] PlayBackFrame Failed.", Handle());
        // The host hears of the step's failure, whatever the stream answers.
        static_cast<void>(GiveWindowToStream());
    }
    m_hold.PauseSource(*this, false);
    return result;
}

void CPlayerManager::EndFrameBackReplay()
{
    if (m_hold.Change(ModeEvent{ModeEventKind::FrameBackEnds}).happened)
    {
        EndFilePlay();
        // The replay has ended either way.
        static_cast<void>(GiveWindowToStream());
    }
}

} // namespace QuorvidPluginManager
