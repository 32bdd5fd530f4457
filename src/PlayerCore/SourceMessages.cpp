#include "PlayerCore/PlayerManager.h"

#include "quorvid/sdk/kls.h"

#include <string_view>

namespace QuorvidPluginManager
{

void CPlayerManager::MsgCallBack(int messageType, const void* param1, const void* param2, int streamId)
{
    LOG_INFO(m_stLogInfo, "MsgCallBack errCode:%d", messageType);
    if (param1 == nullptr)
    {
        LOG_WARN(m_stLogInfo, "MsgCallBack called : msg type = %d and klsclient's msg param1 is NULL ", messageType);
        return;
    }
    const auto* text = static_cast<const char*>(param1);
    switch (messageType)
    {
    case KLS_MSGNOTIFY_ENABLE_INFO:
        return OnReportSwitch(*static_cast<const int*>(param1), static_cast<const int*>(param2));
    case KLS_MSGNOTIFY_LINK_INFO:
        return OnLinkInfo(text);
    case KLS_MSGNOTIFY_LQM_DATA:
        return OnLinkData(text);
    case KLS_MSGNOTIFY_LQM_CONF:
        return OnLinkConfig(text, streamId);
    case KLS_MSGNOTIFY_QUALITY_CONF:
        return OnQualityConfig(text);
    case KLS_MSGNOTIFY_PLAY_REFERENCE:
        return TakePlayReference(text, streamId);
    default:
        return ReportSourceFailure(messageType, text, static_cast<const char*>(param2), streamId);
    }
}

void CPlayerManager::ReportSourceFailure(int code, const char* detail, const char* origin, int streamId)
{
    if (origin != nullptr && std::string_view(origin).starts_with("Rivlet"))
    {
        ReportBrokenStream(QV_STATUS_TYPE_RIVLET, code, detail, streamId);
    }
    else
    {
        ReportBrokenStream(QV_STATUS_TYPE_STREAM, code, origin != nullptr ? origin : kBrokenStreamText, streamId);
    }
}

} // namespace QuorvidPluginManager
