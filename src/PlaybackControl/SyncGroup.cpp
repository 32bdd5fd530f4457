// The operations on a whole sync group. The decoders share a clock; here each member's player is made to follow.
//
// An operation changes nothing in a member that the member's own command might then have to take back: it only has the
// decoders wait for each other, and posts.

#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/Mutex.h"
#include "quorvid/control.h"
#include "quorvid/sync.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using PlayModule::CPlayCtrl;

constexpr std::chrono::milliseconds kLongestWaitForMember{3000};

static_assert(QV_SYNC_GROUPS == FRAMIX::kSyncGroupCount);

/// The decoders hold their pictures until each has new data, or has been told that it gets none.
void Rebase(int group)
{
    if (!CPlayCtrl::GetGroupMembers(group).empty())
    {
        // The interface logs a refusal, and the members keep their own clocks.
        static_cast<void>(CPlayCtrl::stGeneralInterface(FRAMIX::kCommandRebase, group, 0));
    }
}

} // namespace

std::vector<CPlayerManager*> CPlayerManager::MembersOf(int group)
{
    std::vector<CPlayerManager*> members;
    for (const CPlayCtrl* control : CPlayCtrl::GetGroupMembers(group))
    {
        members.push_back(static_cast<CPlayerManager*>(control->GetPlayerManager()));
    }
    return members;
}

void CPlayerManager::PostToGroup(int group, SyncGroupCommand kind, const std::function<int(CPlayerManager&)>& command)
{
    for (CPlayerManager* member : MembersOf(group))
    {
        member->m_syncQueue.Post(kind, [member, command] { return command(*member); });
    }
}

void CPlayerManager::WaitForGroup(int group)
{
    for (CPlayerManager* member : MembersOf(group))
    {
        if (!member->m_syncQueue.WaitUntilIdle(kLongestWaitForMember))
        {
            LOG_WARN(member->m_stLogInfo, "[iHandle=%d] Wait for the sync thread timeout.", member->Handle());
        }
    }
}

int CPlayerManager::Sync_SeekByTimeV40(int group, const std::string& time, const std::string& url)
{
    LOG_INFO("[iGroupIndex=%d] Sync_SeekByTimeV40 is Called.", group);
    const CScopedLock lock(s_mtxSyncGroup);
    Rebase(group);
    PostToGroup(group, SyncGroupCommand::Seek, [=](CPlayerManager& member) { return member.SeekWithGroup(time, url); });
    return QV_OK;
}

int CPlayerManager::Sync_ChangeModeV20(int group, int mode, int speed)
{
    LOG_INFO("[iGroupIndex=%d, iMode:%d, iSpeed:%d] ChangeModeV20 is Called.", group, mode, speed);
    const CScopedLock lock(s_mtxSyncGroup);
    Rebase(group);
    PostToGroup(group, SyncGroupCommand::ChangeMode,
                [=](CPlayerManager& member) { return member.ChangeModeWithGroup(mode, speed); });
    LOG_INFO("[iResult:%d] ChangeModeV20 is End.", QV_OK);
    return QV_OK;
}

int CPlayerManager::Sync_GetPictureDataV20(int group, const GetPictureParamV20& request, const std::string& url)
{
    LOG_INFO("[iGroupIndex=%d, iDrag:%d] Sync_GetPictureDataV20 is called.", group, request.iDrag);
    const bool ends = request.iDrag == 0;
    const CScopedLock lock(s_mtxSyncGroup);
    if (ends)
    {
        Rebase(group);
    }
    PostToGroup(group, ends ? SyncGroupCommand::DragEnd : SyncGroupCommand::DragPosition, [=](CPlayerManager& member) {
        GetPictureParamV20 copy = request;
        copy.pUrl = url.c_str();
        const int result = member.GetPictureDataV20(copy, {}, nullptr);
        return ends ? member.AfterRebase(result) : result;
    });
    LOG_INFO("[iGroupIndex=%d, iResult:%d] Sync_GetPictureDataV20 is End.", group, QV_OK);
    return QV_OK;
}

int CPlayerManager::Sync_FrameEx(int group, bool forward, int state, int mode)
{
    LOG_INFO("[iGroupIndex:%d, bFlag:%d, iState:%d, iMode:%d] Sync_FrameEx is Called.", group, forward, state, mode);
    const CScopedLock lock(s_mtxSyncGroup);
    WaitForGroup(group);
    const std::vector<CPlayerManager*> members = MembersOf(group);
    if (members.empty())
    {
        // A group that is none is refused, as the decoders refuse its pause.
        return group >= 0 && group < QV_SYNC_GROUPS ? QV_OK : FRAMIX::kErrorParameter;
    }

    const bool steps = state == QV_FRAME_STEP;
    const auto stepsThatWay = [&](CPlayerManager* member) {
        return member->IsFrame() && member->Hold().Now().m_bPlayReverseStatus != forward;
    };
    const bool decodersSuffice = steps && std::ranges::all_of(members, stepsThatWay);
    if (decodersSuffice)
    {
        // The interface logs a refusal, and each member's state shows where it stands.
        static_cast<void>(CPlayCtrl::stGeneralInterface(FRAMIX::kCommandStep, group, 0));
    }
    else
    {
        // The members enter frame mode at one time, and leave it together.
        steps ? static_cast<void>(CPlayCtrl::PauseGroup(group, true, false)) : Rebase(group);
        PostToGroup(group, SyncGroupCommand::FrameStep, [=](CPlayerManager& member) {
            const int result = member.FrameEx(true, forward, state, mode);
            return steps ? result : member.AfterRebase(result);
        });
        WaitForGroup(group);
    }
    LOG_INFO("[bFrame:%d] FrameEx is End.", decodersSuffice);
    return QV_OK;
}

int CPlayerManager::Sync_Pause(int group, bool pause)
{
    LOG_INFO("[bPause=%d] Sync_Pause is Called.", pause);
    const CScopedLock lock(s_mtxSyncGroup);
    WaitForGroup(group);
    for (CPlayerManager* member : MembersOf(group))
    {
        member->Hold().Change({.kind = ModeEventKind::Pause, .on = pause});
    }
    const int result = CPlayCtrl::PauseGroup(group, pause, false);
    LOG_INFO("[iResult:%d] Pause is End.", result);
    return result;
}

int CPlayerManager::Sync_SetSpeed(int group, int speed, int decodeType, int throwFrame)
{
    LOG_INFO("[iGroupIndex:%d iSpeed=%d, decode_type=%d, throw_frame=%d] Sync_SetSpeed is called.", group, speed,
             decodeType, throwFrame);
    if (speed < QV_SPEED_MIN || speed > QV_SPEED_MAX || decodeType < -1 || throwFrame < -1)
    {
        LOG_WARN(QV_ERR_PARAMS, "[iGroupIndex=%d, iSpeed:%d, decode_type=%d, throw_frame=%d] SetSpeed is Fails!", group,
                 speed, decodeType, throwFrame);
        return QV_ERR_PARAMS;
    }
    const CScopedLock lock(s_mtxSyncGroup);
    int change = 0;
    for (CPlayerManager* member : MembersOf(group))
    {
        change = member->Hold().Change({.kind = ModeEventKind::SpeedSet, .speed = speed}).speedChange;
    }
    PostToGroup(group, SyncGroupCommand::Speed,
                [=](CPlayerManager& member) { return member.SetSpeedWithGroup(speed, decodeType); });
    LOG_INFO("[iGroupIndex=%d, iResult:%d] Sync_SetSpeed End.", group, change);
    return change;
}

int CPlayerManager::SetSyncPlayConfig(int group, int type, bool on)
{
    LOG_INFO("[iGroupIndex=%d, nSyncConfigType=%d, bTrue=%d] SetSyncPlayConfig is Called.", group, type, on);
    const int result =
        type == QV_SYNC_CONFIG_DECODER ? CPlayCtrl::stGeneralInterface(FRAMIX::kCommandSyncConfig, group, on) : QV_OK;
    LOG_INFO("[bPause=%d, nSyncConfigType=%d, bTrue=%d, iResult=%d] SetSyncPlayConfig is end.", group, type, on,
             result);
    return result;
}

} // namespace QuorvidPluginManager
