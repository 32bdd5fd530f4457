// The player as a member of a sync group: joining, leaving, and its share in the group's commands.

#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/Mutex.h"
#include "quorvid/control.h"
#include "quorvid/sync.h"

namespace QuorvidPluginManager
{
namespace
{

using PlayModule::CPlayCtrl;

constexpr DisplayWording kMemberWording = {"is Success.", "is Fails!"};

/// The status that tells the host of a command's failure. A refused speed has none.
std::optional<int> FailureStatus(SyncGroupCommand kind)
{
    switch (kind)
    {
    case SyncGroupCommand::Seek:
        return QV_STATUS_SYNC_SEEK_FAILED;
    case SyncGroupCommand::ChangeMode:
        return QV_STATUS_SYNC_MODE_FAILED;
    case SyncGroupCommand::FrameStep:
        return QV_STATUS_SYNC_STEP_FAILED;
    case SyncGroupCommand::DragPosition:
    case SyncGroupCommand::DragEnd:
        return QV_STATUS_SYNC_PICTURE_FAILED;
    case SyncGroupCommand::Speed:
        break;
    }
    return std::nullopt;
}

} // namespace

/// How a group plays, for one who is about to join it.
struct CPlayerManager::GroupPace
{
    int speed;
    int decodeType;
    bool paused;
    bool stepping;
    bool reverse;
    bool reverseBeforeSteps;
};

int CPlayerManager::AddToSyncGroup(int group, bool align)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iGroupIndex:%d, bSync:%d] AddToSyncGroupEx is Called.", Handle(), group, align);
    if (group < 0 || group >= QV_SYNC_GROUPS)
    {
        return QV_ERR_PARAMS;
    }
    if (IsLive() || device_type != QVDeviceType_Zvx)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d,device_type=%d] AddToSyncGroupEx is Fails.", Handle(),
                 GetDeviceType());
        return QV_ERR_UNSUPPORTED;
    }
    if (!IsPlayingFor("AddToSyncGroup"))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (IsInSyncGroup())
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d] AddToSyncGroupEx.", Handle());
        return QV_OK;
    }

    // Bringing a member into step is best effort, and each call logs its refusal.
    static_cast<void>(GroupCtrl().SetStretchPlay(FRAMIX::kStretchShowBeforePause, 0));
    if (const std::optional<GroupPace> pace = align ? PaceOfGroup(group) : std::nullopt)
    {
        TakeOverPace(*pace); // Not under the sync-group lock: a step may wait for the source's callbacks.
    }
    return Conclude(JoinGroup(group), "", kMemberWording);
}

std::optional<CPlayerManager::GroupPace> CPlayerManager::PaceOfGroup(int group)
{
    const CScopedLock lock(s_mtxSyncGroup);
    const std::vector<CPlayerManager*> members = MembersOf(group);
    if (members.empty())
    {
        return std::nullopt;
    }
    const CPlayerManager& first = *members.front();
    const ModeState mode = first.Hold().Now();
    return GroupPace{.speed = mode.m_bFrameMode ? mode.m_bFrameBeforeSpeed : first.GroupCtrl().GetCurrentSpeed(),
                     .decodeType = first.m_iDecodeType,
                     .paused = mode.m_PauseStatus,
                     .stepping = mode.m_bFrameMode,
                     .reverse = mode.m_bPlayReverseStatus,
                     .reverseBeforeSteps = mode.m_bFrameBeforeReverseStatus};
}

void CPlayerManager::TakeOverPace(const GroupPace& pace)
{
    if (pace.speed != QV_SPEED_NORMAL)
    {
        // Bringing a member into step is best effort, and each call logs its refusal.
        static_cast<void>(GroupCtrl().SetSpeedTo(pace.speed, pace.decodeType, kAnyFrames, nullptr));
        m_iDecodeType = pace.decodeType;
    }
    const bool holds = pace.paused || pace.stepping;
    // The group's queries answer from the flag, so a member that cannot be held is not said to be.
    const bool held = holds && GroupCtrl().Pause(true) == QV_OK;
    const bool steps = pace.stepping && FrameEx(false, !pace.reverse, QV_FRAME_STEP, QV_FRAME_EXIT_AS_BEFORE) == QV_OK;
    m_hold.Change({.kind = ModeEventKind::JoinsGroup,
                   .reverse = pace.reverseBeforeSteps,
                   .on = held,
                   .enters = holds,
                   .stepping = steps,
                   .speed = pace.speed});
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iSpeed:%d, bPause:%d, bFrame:%d] AddToSyncGroup is param.", Handle(),
             pace.speed, pace.paused, pace.stepping);
}

int CPlayerManager::JoinGroup(int group)
{
    const CScopedLock lock(s_mtxSyncGroup);
    const bool hasThread = m_syncQueue.Open([this](SyncGroupCommand kind, int result) {
        if (const std::optional<int> status = FailureStatus(kind); status && result != QV_OK)
        {
            CallBackErrorInfo(QV_STATUS_TYPE_PLAYER, *status, result, "", 0);
        }
    });
    const int result = hasThread ? GroupCtrl().AddToSyncGroup(group) : QV_ERR_DECODER_OTHER;
    if (result != QV_OK)
    {
        m_syncQueue.Close();
    }
    return result;
}

int CPlayerManager::QuitSyncGroup()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] QuitSyncGroup is Called.", Handle());
    if (const int refusal = RefuseUnlessOwnFormat("QuitSyncGroup"); refusal != QV_OK)
    {
        return refusal;
    }
    const int result = LeaveSyncGroup();
    m_hold.Change(ModeEvent{ModeEventKind::LeavesGroup});
    return Conclude(result, "", kMemberWording);
}

int CPlayerManager::LeaveSyncGroup()
{
    if (GroupCtrl().GetGroupIndex() == CPlayCtrl::kNoGroup)
    {
        return QV_OK;
    }
    m_syncQueue.Close(); // First, so that a group operation that waits for the queue goes on.
    CUniqueLock lock(s_mtxSyncGroup);
    m_syncQueue.Close();
    const int result = GroupCtrl().QuitSyncGroup();
    lock.unlock();

    // The command may itself be waiting for the callback, or the control operation, that this thread is in.
    if (const CWaitPermit permit(m_control); permit && !m_control.IsHeldByThisThread())
    {
        m_syncQueue.WaitForRunningCommand();
    }
    return result;
}

bool CPlayerManager::IsInSyncGroup()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] IsInSyncGroup is Called.", Handle());
    return RefuseUnlessOwnFormat("IsInSyncGroup") == QV_OK && GroupCtrl().IsInSyncGroup();
}

CPlayCtrl& CPlayerManager::GroupCtrl() const
{
    return GetPlayCtrl(QV_PLAY_BACK, QVDeviceType_Zvx);
}

// The group's decoders wait for this one's new data. Where none is coming, it goes on with what it has.
int CPlayerManager::AfterRebase(int result)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return result;
    }
    if (!IsClearAwaited())
    {
        SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
    }
    return result;
}

int CPlayerManager::SeekWithGroup(const std::string& time, const std::string& url)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    m_bIsSynGroupSeek = true;
    const int result = SeekByTimeV40(true, time, url);
    m_bIsSynGroupSeek = false;
    return AfterRebase(result);
}

// The members that turn end their pause and frame mode by that, so those that do not must end them too.
int CPlayerManager::ChangeModeWithGroup(int mode, int speed)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    const bool reverse = IsBackwardMode(mode);
    int result = ChangeModeV20(mode, speed);
    if (result == QV_OK)
    {
        result = FrameEx(true, !reverse, QV_FRAME_LEAVE, reverse ? QV_FRAME_EXIT_BACKWARD : QV_FRAME_EXIT_FORWARD);
    }
    return AfterRebase(result == QV_OK ? ReversePlay(true, reverse) : result);
}

int CPlayerManager::SetSpeedWithGroup(int speed, int decodeType)
{
    int error = QV_OK;
    SetSpeed(speed, decodeType, kAnyFrames, error);
    if (error != QV_OK)
    {
        m_hold.Change({.kind = ModeEventKind::SpeedSet, .speed = GroupCtrl().GetCurrentSpeed()});
    }
    return error;
}

} // namespace QuorvidPluginManager
