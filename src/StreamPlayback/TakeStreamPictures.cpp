// The facade's picture session.

#include "StreamPlayback/TakeStream.h"

#include "Base/StringUtil.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/PictureFetch.h"
#include "StreamPlayback/RecordedSources.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{
namespace
{

/// A family's default record with what a picture source needs of the common fields.
template <typename Param>
Param PictureRecord(const TakeStreamParam& owner, const LogContext& log)
{
    Param param;
    param.pFuncCallBack = owner.pFuncCallBack;
    param.bSmootchSwitchMode = owner.bSmootchSwitchMode;
    param.DualPicStreamType = owner.DualPicStreamType;
    param.stLogContext = log;
    return param;
}

} // namespace

int CTakeStream::StartPicture(std::int64_t loginId, const StartPictureParam& request, const TakeStreamParam& owner,
                              const std::string& userName, const std::string& password)
{
    LogCall(__func__);
    if (IsInsidePictureCall())
    {
        return QV_ERR_UNSUPPORTED;
    }

    const CScopedLock lock(m_mutexTakePicture);
    const bool wasOpen = m_pTakePictureImpl.Load() != nullptr;
    const int result = wasOpen ? QV_ERR_BUSY : OpenPictureSource(loginId, request, owner, userName, password);

    const std::string session =
        Base::Format("[iHandle=%d,loginID=%lu,m_pTakePictureImpl=%p,iTransMode=%d,iTokenLen=%d,data_type=%u]",
                     m_stLogContext.Handle(), loginId, static_cast<void*>(m_pTakePictureImpl.Load().get()),
                     request.iTransMode, request.iTokenLen, request.data_type);
    if (result == QV_OK)
    {
        LOG_INFO(m_stLogContext, "%s StartPicture is succ!", session.c_str());
    }
    else
    {
        LOG_WARN(m_stLogContext, result, "%s StartPicture is failed!%s", session.c_str(),
                 wasOpen ? " NULL != m_pTakePictureImpl." : "");
    }
    return result;
}

int CTakeStream::OpenPictureSource(std::int64_t loginId, const StartPictureParam& request, const TakeStreamParam& owner,
                                   const std::string& userName, const std::string& password)
{
    if (request.iTransMode < QV_PICTURE_CLOUD || request.iTransMode > QV_PICTURE_DEVICE)
    {
        return QV_ERR_PARAMS;
    }
    m_iPictureTransMode = request.iTransMode;

    const Source source = MakePictureSource(request.iTransMode, loginId, owner);
    if (!source)
    {
        return QV_ERR_CREATE_FAILED;
    }
    const int result = source->StartPicture(loginId, request, userName, password);
    if (result == QV_OK)
    {
        m_pTakePictureImpl.Store(source);
    }
    else
    {
        source->Close();
    }
    return result;
}

CTakeStream::Source CTakeStream::MakePictureSource(int transMode, std::int64_t loginId,
                                                   const TakeStreamParam& owner) const
{
    switch (transMode)
    {
    case QV_PICTURE_CLOUD:
    {
        auto param = PictureRecord<CloudTakeStreamParam>(owner, m_stLogContext);
        param.userID = loginId;
        return MakeSource<SourceFamily::Cloud>(param);
    }
    case QV_PICTURE_KLS: // Its pictures come in the caller's buffer, so it has nobody to call.
        return MakeSource<SourceFamily::Kls>(PictureRecord<KLSTakeStreamParam>({}, m_stLogContext));
    case QV_PICTURE_RIVLET:
        return MakeSource<SourceFamily::Rivlet>(PictureRecord<DeviceTakeStreamParam>(owner, m_stLogContext));
    default:
        return MakeSource<SourceFamily::DeviceSdk>(PictureRecord<DeviceTakeStreamParam>(owner, m_stLogContext));
    }
}

int CTakeStream::StopPicture(int dataType)
{
    LogCall(__func__);
    const Source source = m_pTakePictureImpl.Load();
    if (!source)
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (source->IsCallingUp())
    {
        return QV_ERR_UNSUPPORTED;
    }

    // Both before the lock, which a waiting fetch holds.
    source->SetNeedStopTakeStream();
    const int result = source->StopPicture(dataType);

    const CScopedLock lock(m_mutexTakePicture);
    if (m_pTakePictureImpl.Load() == source)
    {
        source->Close();
        m_pTakePictureImpl.Store(nullptr);
    }
    return result;
}

bool CTakeStream::IsInsidePictureCall() const
{
    const Source source = m_pTakePictureImpl.Load();
    return source && source->IsCallingUp();
}

int CTakeStream::WithPictureSource(bool wait, const std::function<int(CTakeStreamBaseImpl&)>& fetch)
{
    if (IsInsidePictureCall())
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (wait)
    {
        const CScopedLock lock(m_mutexTakePicture);
        return FetchAlone(fetch);
    }
    if (!m_mutexTakePicture.try_lock())
    {
        return QV_ERR_BUSY;
    }
    const CScopedLock lock(m_mutexTakePicture, std::adopt_lock);
    return FetchAlone(fetch);
}

int CTakeStream::FetchAlone(const std::function<int(CTakeStreamBaseImpl&)>& fetch)
{
    const Source source = m_pTakePictureImpl.Load();
    return source ? fetch(*source) : QV_ERR_NO_SOURCE;
}

int CTakeStream::GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                std::uint32_t* dataSize)
{
    LogCall(__func__);
    return WithPictureSource(
        true, [&](auto& source) { return source.GetPictureData(request, buffer, bufferSize, dataSize); });
}

int CTakeStream::GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                   std::uint32_t* dataSize, int type)
{
    const auto fetch = [&](CTakeStreamBaseImpl& source) {
        return source.GetPictureDataV20(request, buffer, bufferSize, dataSize, type);
    };
    const int result = IsFetchedFromPictureSource(request)
                           ? WithPictureSource(request.iDatatype != kFetchThumbnails, fetch)
                           : WithSource(__func__, fetch);

    const int mode = m_iPictureTransMode;
    if (mode == QV_PICTURE_DEVICE || (mode == QV_PICTURE_KLS && request.dwIntervalTime == kDragInterval))
    {
        m_bIsStopLastGetPictureData = false;
    }

    if (result == QV_OK)
    {
        LOG_INFO(m_stLogContext, "[ihandle=%d,iPictureTransMode=%d] GetPictureDataV20 is succeed.",
                 m_stLogContext.Handle(), mode);
    }
    else
    {
        LOG_WARN(m_stLogContext, result, "[ihandle=%d,iPictureTransMode=%d] GetPictureDataV20 is failed.",
                 m_stLogContext.Handle(), mode);
    }
    return result;
}

bool CTakeStream::IsFetchedFromPictureSource(const GetPictureParamV20& request) const
{
    if (request.iDatatype != kFetchForDisplay)
    {
        return request.iDatatype == kFetchThumbnails;
    }
    const int mode = m_iPictureTransMode;
    const bool hasSinglePictures = mode == QV_PICTURE_KLS || mode == QV_PICTURE_DEVICE;
    return mode == QV_PICTURE_CLOUD || (hasSinglePictures && request.dwIntervalTime == kSinglePictureInterval);
}

int CTakeStream::StopLastGetPictureData(bool pictureMode, const std::string& time)
{
    return WithSource(__func__, [&](CTakeStreamBaseImpl& stream) {
        if (m_bIsStopLastGetPictureData)
        {
            return QV_OK;
        }

        // Not under the picture lock: the fetch that is to end may hold it.
        const Source picture = m_pTakePictureImpl.Load();
        const bool onStream = m_iPictureTransMode != QV_PICTURE_CLOUD && !pictureMode;
        if (!onStream && !picture)
        {
            return QV_ERR_NO_SOURCE;
        }
        m_bIsStopLastGetPictureData = true;
        return (onStream ? stream : *picture).StopLastGetPictureData(pictureMode, time);
    });
}

} // namespace PlaybackLogical
