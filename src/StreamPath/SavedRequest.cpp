#include "PlayerCore/PlayerManager.h"

#include "Base/StringUtil.h"
#include "PlayerCore/OptimizeMark.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using Base::BoundedText;

constexpr std::string_view kSeekTimeKey = "seekTime=";

} // namespace

void CPlayerManager::SavePlayParam(QVBackStreamParam request)
{
    m_szUrl = StripSeekTime(request.pUrl);
    request.pUrl = nullptr;
    request.eMethod = 0;
    request.iFileSize = 0;

    ForgetSavedRequest();
    m_playBackParam = request;

    const auto textOf = [this](const auto& text, const QVTime& time) {
        return text[0] == '\0' && GetUtcTimeT(time) > 0 ? TimeText(GetUtcTimeT(time)) : BoundedText(text);
    };
    SaveRange(textOf(request.pBeginTime, request.stBeginTime), textOf(request.pEndTime, request.stEndTime));
}

void CPlayerManager::SavePlayParam(QVBackCloudParam request)
{
    m_szUrl = std::string(Base::TextOrEmpty(request.cInfoID));
    request.cInfoID = nullptr;

    ForgetSavedRequest();
    m_cloudPlayBackParam = request;
    SaveRange(BoundedText(request.pBeginTime), BoundedText(request.pEndTime));
}

void CPlayerManager::SavePlayParam(KwomoPlayBackParam request)
{
    request.iKwomoPlaybackSearchType = m_iKwomoPlaybackSearchType;

    ForgetSavedRequest();
    m_kwomoPlayBackParam = request;
    SaveRange(BoundedText(request.szBeginTime), BoundedText(request.szEndTime));
}

void CPlayerManager::ForgetSavedRequest()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] SavePlayParam is Called.", Handle());
    m_playBackParam = {};
    m_cloudPlayBackParam = {};
    m_kwomoPlayBackParam = {};
    m_tmStartTimeSave = 0;
    m_tmEndTimeSave = 0;
}

void CPlayerManager::SaveRange(std::string begin, std::string end)
{
    m_tmStartTimeSave = GetUtcTimeT(begin);
    m_tmEndTimeSave = GetUtcTimeT(end);
    m_pBeginTime = std::move(begin);
    m_pEndTime = std::move(end);
    LOG_INFO(m_stLogInfo, "[iHandle=%d] SavePlayParam is End.", Handle());
}

std::string CPlayerManager::StripSeekTime(const char* url)
{
    std::string stripped = Base::TextOrEmpty(url);
    if (stripped.empty())
    {
        return stripped;
    }
    m_bIsSmsUrl = stripped.find("/sms/") != std::string::npos;
    if (const size_t at = stripped.find(kSeekTimeKey); at != std::string::npos)
    {
        m_bUrlHasSeekTime = true;
        const size_t next = stripped.find('&', at);
        stripped.erase(at, next == std::string::npos ? next : next + 1 - at);
    }
    return stripped;
}

void CPlayerManager::OptimizeCapability(const char* url, int length)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iUrlLen:%d] OptimizeCapability is Called.", Handle(), length);
    const std::optional<QVOptimizeType> type = ReadOptimizeMark(url, length);
    m_iOptimizeCapability = type ? *type : -1;
}

} // namespace QuorvidPluginManager
