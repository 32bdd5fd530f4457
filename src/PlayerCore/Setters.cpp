#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "StreamLive/RealStreamWrapper.h"
#include "StreamPlayback/TakeStream.h"

namespace QuorvidPluginManager
{

void CPlayerManager::SetNetWorkPerfor(int level)
{
    network_perfor_value = level;
    LOG_INFO(m_stLogInfo, "[iHandle=%d,perfor=%d] SetNetWorkPerfor is Succeed.", Handle(), level);
}

void CPlayerManager::SetDelayPlayTime(int milliseconds)
{
    m_iDelayPlayTime = milliseconds;
}

void CPlayerManager::SetDeviceSource(int mode)
{
    // The setter answers nothing, and the interface logs a refusal.
    static_cast<void>(PlayModule::CPlayCtrl::stGeneralInterface(FRAMIX::kCommandDeviceSource, mode, 0));
}

void CPlayerManager::SetConfigFontPath(const char* path)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,pFontPath=%s] SetConfigFontPath called!", Handle(), path);
    m_strFontPath.Store(path);
}

int CPlayerManager::SetTokenParams(const char* token, unsigned length)
{
    if (token == nullptr)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d] SetTokenParams usrmsg is NULL!", Handle());
        return QV_ERR_PARAMS;
    }
    Json::Value request;
    request["reportlink"] = 1;
    request["token"] = std::string(token, length);
    token_value.Store(length == 0 ? "" : Base::WriteCompactJson(request));
    return QV_OK;
}

int CPlayerManager::GetLossRate(int display, double& lossRate)
{
    return IsLive() ? m_pRealStream->GetLossRate(display, &lossRate) : m_pTakeStream->GetLossRate(display, &lossRate);
}

} // namespace QuorvidPluginManager
