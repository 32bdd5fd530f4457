/*
 * Answers whether the player is in frame mode and which speed its task counts as having.
 */
#include "PlayerCore/PlayerManager.h"

#include "DecodeAdapter/PlayCtrl.h"

namespace QuorvidPluginManager
{

bool CPlayerManager::IsFrame()
{
    const bool isFrame = m_bPlay && GetPlayCtrl().IsFrame();
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d, playFile_status:%d] IsFrame is %s.", Handle(),
              static_cast<int>(playFile_status.load()), isFrame ? "true" : "false");
    return isFrame;
}

int CPlayerManager::GetCurTaskSpeed()
{
    constexpr int kFastestSourceSpeed = 6;
    const int speed = GetPlayCtrl().GetCurrentSpeed();
    if (std::abs(speed) > kFastestSourceSpeed)
    {
        return QV_SPEED_NORMAL;
    }
    // Without flow control the speed counts one step higher, up to the limit: 3 gives 4, and 6
    // stays 6.
    return std::min(m_iFluidMode == 0 ? speed + 1 : speed, kFastestSourceSpeed);
}

} // namespace QuorvidPluginManager
