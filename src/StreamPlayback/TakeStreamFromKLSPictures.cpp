// The KLS recorded source: thumbnails from a session of their own, and drags on the open stream.

#include "StreamPlayback/TakeStreamFromKLSImpl.h"

#include "Base/StringUtil.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/PictureFetch.h"
#include "StreamPlayback/TimeText.h"

#include <algorithm>

namespace PlaybackLogical
{

using Base::BoundedText;
using SdkEntryPoints::Kls;

int CTakeStreamFromKLSImpl::StartPicture(std::int64_t /*loginId*/, const StartPictureParam& request,
                                         const std::string& userName, const std::string& password)
{
    const auto create = Kls.KLSClient_CreateSession.Get();
    if (create == nullptr || !Kls.KLSClient_SetSessionParams || !Kls.KLSClient_StartVideoThumbnails ||
        !Kls.KLSClient_GetLastError || !Kls.KLSClient_DestroySession)
    {
        return QV_ERR_KLS_ENTRY_MISSING;
    }
    const CKlsSession session(create(), m_stLogContext);
    if (session.Handle() == CKlsSession::kNone)
    {
        return QV_ERR_NO_SESSION;
    }

    const std::string url = BoundedText(request.cCameraID, std::max(request.iLen, 0));
    const std::string begin = BoundedText(request.begin_time);
    const std::string end = BoundedText(request.end_time);
    int result = QV_ERR_PARAMS;
    if (session.Call(Kls.KLSClient_SetSessionParams, request.cTokenEx, request.iTokenLen) == QV_OK)
    {
        result = Kls.KLSClient_StartVideoThumbnailsEx
                     ? session.Call(Kls.KLSClient_StartVideoThumbnailsEx, url.c_str(), userName.c_str(),
                                    password.c_str(), begin.c_str(), end.c_str())
                     : session.Call(Kls.KLSClient_StartVideoThumbnails, url.c_str(), begin.c_str(), end.c_str());
    }
    if (result != QV_OK)
    {
        session.Destroy();
        return result;
    }
    m_iPictureHandle = session.Handle();
    return QV_OK;
}

int CTakeStreamFromKLSImpl::StopPicture(int dataType)
{
    const CKlsSession session(m_iPictureHandle.exchange(CKlsSession::kNone), m_stLogContext);
    LOG_INFO(m_stLogContext, "[iHandle=%d,m_iPictureHandle=%d,iDatatype=%d] StopPicture is called.",
             m_stLogContext.Handle(), session.Handle(), dataType);
    if (session.Handle() == CKlsSession::kNone)
    {
        return QV_ERR_NO_SESSION;
    }

    // The stop ends a fetch that waits in the client.
    const int result = session.Call(Kls.KLSClient_Stop);
    const CScopedLock fetchHasReturned(m_mtxFetch);
    session.Destroy();
    return result;
}

int CTakeStreamFromKLSImpl::GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                           std::uint32_t* dataSize)
{
    return FetchThumbnail(std::nullopt, BoundedText(request.pSeekTime), buffer, bufferSize, dataSize);
}

int CTakeStreamFromKLSImpl::GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                              std::uint32_t* dataSize, int type)
{
    const std::string time = BoundedText(request.pSeekTime);
    if (request.iDatatype == kFetchThumbnails)
    {
        return FetchThumbnail(KLS_THUMBNAIL_KEY_FRAME, time, buffer, bufferSize, dataSize);
    }
    if (request.iDatatype != kFetchForDisplay)
    {
        return QV_ERR_PARAMS;
    }
    if (Kls.KLSClient_GetVideoThumbnailsEx && request.dwIntervalTime == kSinglePictureInterval)
    {
        return FetchThumbnail(type, time, buffer, bufferSize, dataSize);
    }
    const QVTime position = ReadTimeRecord(time);
    return Session().Call(Kls.KLSClient_SetTimeStamp, request.iDrag, &position);
}

int CTakeStreamFromKLSImpl::FetchThumbnail(std::optional<int> type, const std::string& time, char* buffer,
                                           std::uint32_t bufferSize, std::uint32_t* dataSize)
{
    const CScopedLock lock(m_mtxFetch);
    const CKlsSession session(m_iPictureHandle, m_stLogContext);
    LOG_INFO(m_stLogContext, "[iHandle=%d,m_iPictureHandle=%d,pSeekTime=%s,iType=%d] GetPictureData is called.",
             m_stLogContext.Handle(), session.Handle(), time.c_str(), type.value_or(-1));
    if (session.Handle() == CKlsSession::kNone)
    {
        return QV_ERR_NO_SESSION;
    }

    std::uint32_t size = bufferSize;
    const int result = type && Kls.KLSClient_GetVideoThumbnailsEx
                           ? session.Call(Kls.KLSClient_GetVideoThumbnailsEx, *type, time.c_str(), buffer, &size, true)
                           : session.Call(Kls.KLSClient_GetVideoThumbnails, time.c_str(), buffer, &size, true);
    if (dataSize != nullptr)
    {
        *dataSize = result == QV_OK ? size : 0;
    }
    return result;
}

int CTakeStreamFromKLSImpl::StopLastGetPictureData(bool /*pictureMode*/, const std::string& time)
{
    constexpr std::size_t kCompactLength = 15;
    constexpr std::size_t kExtendedLength = 19;

    if (!time.empty() && time.size() < kCompactLength)
    {
        return QV_ERR_PARAMS;
    }
    const bool isCut = ReadTimeText(time).extended && time.size() < kExtendedLength;
    const QVTime position = isCut ? QVTime{} : ReadTimeRecord(time);
    return Session().Call(Kls.KLSClient_SetTimeStamp, 0, &position);
}

} // namespace PlaybackLogical
