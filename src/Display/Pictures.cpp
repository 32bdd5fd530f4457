// The picture session, and the pictures that it fetches for the host.

#include "quorvid/pictures.h"
#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Common/TakeStreamParam.h"
#include "PlayerCore/PlayerManager.h"
#include "StreamPlayback/PictureFetch.h"
#include "StreamPlayback/TakeStream.h"

#include <cinttypes>

namespace QuorvidPluginManager
{
namespace
{

using Base::BoundedText;

/// Nothing when the request has none.
std::optional<std::string> TokenOf(const StartPictureParam& request)
{
    if (request.iTokenLen <= 0 || (request.szToken[0] == '\0' && request.cTokenEx == nullptr))
    {
        return std::nullopt;
    }
    return request.szToken[0] != '\0' ? BoundedText(request.szToken) : BoundedText(request.cTokenEx, request.iTokenLen);
}

bool HasWhatItsSourceNeeds(const StartPictureParam& request)
{
    const int mode = request.iTransMode;
    const bool needsToken = mode == QV_PICTURE_KLS || mode == QV_PICTURE_RIVLET;
    const bool needsCamera = mode == QV_PICTURE_CLOUD || mode == QV_PICTURE_KLS;
    return (!needsToken || TokenOf(request)) && (!needsCamera || (request.cCameraID != nullptr && request.iLen > 0));
}

std::string WrappedToken(const StartPictureParam& request)
{
    Json::Value wrapper;
    wrapper["token"] = TokenOf(request).value_or("");
    std::string text = Base::WriteCompactJson(wrapper);
    text.pop_back(); // The line feed.
    return text;
}

} // namespace

int CPlayerManager::StartPicture(int64_t loginId, StartPictureParam request)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StartPicture is called!", Handle());
    ChangeSeek(SeekEventKind::FetchForgotten);
    if (IsLive() || !HasWhatItsSourceNeeds(request))
    {
        const int refusal = IsLive() ? QV_ERR_NO_SOURCE : QV_ERR_PARAMS;
        LOG_WARN(m_stLogInfo, refusal, "[iHandle=%d, iTransMode=%d, iTokenLen=%d, iLen=%d] StartPicture is Failed!",
                 Handle(), request.iTransMode, request.iTokenLen, request.iLen);
        return refusal;
    }
    const std::string token = WrappedToken(request);
    request.cTokenEx = token.c_str();
    request.iTokenLen = static_cast<int>(token.size());
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iTokenLen=%d] StartPicture is param!", Handle(), request.iTokenLen);

    TakeStreamParam owner;
    owner.pFuncCallBack = this;
    owner.bSmootchSwitchMode = m_bSmootchSwitchMode;
    owner.DualPicStreamType = m_DualPicStreamType;
    const int result = m_pTakeStream->StartPicture(loginId, request, owner, m_PicUserName.Load(), m_PicPassword.Load());
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d,loginID=%" PRId64 ",m_DualPicStreamType=%d] StartPicture is Failed!",
                 Handle(), loginId, owner.DualPicStreamType);
        return result;
    }
    m_iTransMode = request.iTransMode;
    m_picWindow.Store({});
    LOG_INFO(m_stLogInfo, "[iHandle=%d,loginID=%" PRId64 ",m_DualPicStreamType=%d] StartPicture is success!", Handle(),
             loginId, owner.DualPicStreamType);
    return QV_OK;
}

int CPlayerManager::StopPicture(int dataType)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopPicture is called!", Handle());
    if (IsLive())
    {
        return QV_ERR_NO_SOURCE;
    }
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    AbandonDrag();
    ChangeSeek(SeekEventKind::FetchForgotten);
    const int result = m_pTakeStream->StopPicture(dataType);
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d,iDatatype=%d] StopPicture is Failed!", Handle(), dataType);
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopPicture is End.", Handle());
    return result;
}

int CPlayerManager::GetPictureData(const GetPictureParam& request, std::span<char> buffer, uint32_t& dataSize)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] GetPictureData is called!", Handle());
    dataSize = 0;
    int result = IsLive() ? QV_ERR_NO_SOURCE
                          : m_pTakeStream->GetPictureData(request, buffer.data(), static_cast<uint32_t>(buffer.size()),
                                                          &dataSize);
    if (result == QV_OK && request.iDatatype == QV_FETCH_AND_SHOW)
    {
        result = ShowSinglePicture(buffer.first(dataSize));
    }
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d] GetPictureData is Failed!", Handle());
        return result;
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d] GetPictureData is Success!", Handle());
    return QV_OK;
}

int CPlayerManager::GetPictureDataV20(GetPictureParamV20& request, std::span<char> buffer, uint32_t* dataSize)
{
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, bDragging:%d, pSeekTime=%s, begin_time=%s ,end_time=%s, iDatatype:%d, iDrag:%d] "
             "GetPictureDataV20 is called!",
             Handle(), IsDragging(), BoundedText(request.pSeekTime).c_str(), BoundedText(request.begin_time).c_str(),
             BoundedText(request.end_time).c_str(), request.iDatatype, request.iDrag);
    uint32_t size = 0;
    int result = QV_OK;
    if (IsLive())
    {
        result = QV_ERR_NO_SOURCE;
    }
    else if (request.iDatatype != QV_FETCH_AND_SHOW)
    {
        result = m_pTakeStream->GetPictureDataV20(request, buffer.data(), static_cast<uint32_t>(buffer.size()), &size,
                                                  PlaybackLogical::kFetchTypeThumbnail);
    }
    else
    {
        result = request.iDrag != 0 ? Drag(request, buffer, size) : ReleaseDrag(BoundedText(request.pSeekTime));
    }
    if (dataSize != nullptr)
    {
        *dataSize = result == QV_OK ? size : 0;
    }
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d] GetPictureDataV20 is Failed!", Handle());
        return result;
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d, m_tPictureLast:%" PRId64 "] GetPictureDataV20 is Success!", Handle(),
             SeekNow().fetchedSecond);
    return QV_OK;
}

} // namespace QuorvidPluginManager
