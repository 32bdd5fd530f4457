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

} // namespace QuorvidPluginManager
