// The play controls that are in sync groups.

#include "DecodeAdapter/PlayCtrl.h"

#include "Base/Singleton.h"
#include "DecodeAdapter/DecoderCall.h"
#include "Runtime/Mutex.h"

#include <algorithm>
#include <iterator>

namespace PlayModule
{

CMutex CPlayCtrl::m_mtxPlayCtrl{ELockRank::PlayCtrlList};
std::vector<CPlayCtrl*>& CPlayCtrl::m_vPlayCtrl = Base::singleton<std::vector<CPlayCtrl*>>::instance();

int CPlayCtrl::AddToSyncGroup(int group)
{
    const CDecoderCall call = Call();
    if (const int result = call.Forward(kNoLines, &CPlayStream::AddToSyncGroup, group); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d, iGroupIndex=%d] AddToSyncGroup is failed!", Handle(), group);
        return result;
    }
    if (const CScopedLock lock(m_mtxPlayCtrl); m_iGroupIndex == kNoGroup)
    {
        m_vPlayCtrl.push_back(this);
        m_iGroupIndex = group;
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iGroupIndex=%d] AddToSyncGroup is success!", Handle(), group);
    return QV_OK;
}

int CPlayCtrl::QuitSyncGroup()
{
    const int result = Call().Forward(kFailureLine, &CPlayStream::QuitSyncGroup);
    if (result == QV_OK)
    {
        LeaveGroupList();
        LOG_INFO(m_stLogInfo, "[ihandle=%d, iGroupIndex=%d] QuitSyncGroup is success!", Handle(), GetGroupIndex());
    }
    return result;
}

void CPlayCtrl::LeaveGroupList()
{
    if (m_iGroupIndex != kNoGroup)
    {
        const CScopedLock lock(m_mtxPlayCtrl);
        std::erase(m_vPlayCtrl, this);
        m_iGroupIndex = kNoGroup;
    }
}

bool CPlayCtrl::IsInSyncGroup() const
{
    const CDecoderCall call = Call();
    if (call && !call->IsInSyncGroup())
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] IsInSyncGroup Status is false!", Handle());
        return false;
    }
    return true;
}

std::vector<CPlayCtrl*> CPlayCtrl::GetGroupMembers(int group)
{
    std::vector<CPlayCtrl*> members;
    const CScopedLock lock(m_mtxPlayCtrl);
    std::ranges::copy_if(m_vPlayCtrl, std::back_inserter(members),
                         [group](const CPlayCtrl* control) { return control->m_iGroupIndex == group; });
    return members;
}

int CPlayCtrl::stGeneralInterface(int command, int group, int value)
{
    LOG_INFO("[iType:%d, iParm1:%d, bParm2:%d] stGeneralInterface is Success.", command, group, value);
    const int result = CPlayStream::stGeneralInterface(command, group, value);
    LOG_AT(result == QV_OK ? Base::LogLevel::Info : Base::LogLevel::Warn, "[ihandle=%d] GeneralInterface is %s.", group,
           result == QV_OK ? "Success" : "Fails");
    LOG_INFO("[ihandle=%d] GeneralInterface is end.", group);
    return result;
}

int CPlayCtrl::PauseGroup(int group, bool pause, bool showFirstNew)
{
    // The first command says how the second is meant, so no other pause may come between the two.
    static CMutex oneAtATime{ELockRank::DecoderGroupPause};
    const CScopedLock lock(oneAtATime);
    // The interface logs a refusal, and the pause that follows answers for the two.
    static_cast<void>(stGeneralInterface(FRAMIX::kCommandShowBeforePause, group, showFirstNew));
    return stGeneralInterface(FRAMIX::kCommandPause, group, pause);
}

} // namespace PlayModule
