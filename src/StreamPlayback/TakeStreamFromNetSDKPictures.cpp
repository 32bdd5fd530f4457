// The device source's thumbnails and drags.

#include "StreamPlayback/TakeStreamFromNetSDKImpl.h"

#include "Base/StringUtil.h"
#include "Common/SdkEntryPoints.h"
#include "Runtime/Event.h"
#include "StreamPlayback/DeviceRecords.h"
#include "StreamPlayback/PictureFetch.h"

namespace PlaybackLogical
{

using SdkEntryPoints::Vantor;

/// One request for thumbnails. It has its own end signal and its own guard, so that a late answer cannot end another.
class CThumbnailFetch
{
public:
    using Output = std::function<void(int dataType, const std::uint8_t* data, std::uint32_t length)>;

    CThumbnailFetch(const LogContext& log, Output output) : m_log(log), m_fnOutput(std::move(output)) {}

    void* User() const { return m_guard.User(); }
    void Cancel() { m_hEnded.Set(); }

    /// Whether the device has answered in full and in time. Nothing goes out afterwards.
    bool Wait()
    {
        if (!m_hEnded.Wait(kTimeout))
        {
            LOG_INFO(m_log, "[iHandle=%d] GetPictureDataV20: the device did not answer in time.", m_log.Handle());
        }
        m_guard.Close();
        return m_bSucceeded;
    }

    static void GetPictureCallback(std::uint32_t type, void* buffer, std::uint32_t /*size*/, void* user)
    {
        if (const CCallbackPass<CThumbnailFetch> fetch{user})
        {
            fetch->OnAnswer(type, buffer);
        }
    }

private:
    static constexpr std::chrono::milliseconds kTimeout{3000};

    void OnAnswer(std::uint32_t type, const void* buffer)
    {
        if (buffer != nullptr && type == LNK_DEV_CONFIG_STATUS)
        {
            OnStatus(*static_cast<const std::uint32_t*>(buffer));
        }
        else if (buffer != nullptr && type == LNK_DEV_CONFIG_DATA)
        {
            OnThumbnail(*static_cast<const LNK_DEV_THUMBNAIL*>(buffer));
        }
        else
        {
            m_hEnded.Set();
        }
    }

    void OnStatus(std::uint32_t status)
    {
        LOG_INFO(m_log, "[iHandle=%d,dwStatus=%u] GetPictureCallback is called.", m_log.Handle(), status);
        if (status == LNK_DEV_STATUS_SUCCESS)
        {
            Succeed();
        }
        else if (status >= LNK_DEV_STATUS_FAILED && status <= LNK_DEV_STATUS_LAST_EXCEPTION)
        {
            if (status == LNK_DEV_STATUS_FAILED)
            {
                m_fnOutput(QV_STREAM_PICTURE_FAILED, nullptr, 0);
            }
            m_hEnded.Set();
        }
    }

    void OnThumbnail(const LNK_DEV_THUMBNAIL& thumbnail)
    {
        if (thumbnail.dwDataSize == 0)
        {
            Succeed();
        }
        else if (thumbnail.byDataType != LNK_DEV_THUMBNAIL_HEAD)
        {
            m_fnOutput(DataTypeOf(thumbnail), thumbnail.pData, thumbnail.dwDataSize);
        }
    }

    static int DataTypeOf(const LNK_DEV_THUMBNAIL& thumbnail)
    {
        switch (thumbnail.byDataType)
        {
        case LNK_DEV_THUMBNAIL_KEY_FRAME:
            return QV_STREAM_DATA;
        case LNK_DEV_THUMBNAIL_OTHER_DATA:
            return QV_STREAM_OTHER_DATA;
        default:
            return thumbnail.byDataType;
        }
    }

    void Succeed()
    {
        m_bSucceeded = true;
        m_hEnded.Set();
    }

    const LogContext m_log;
    const Output m_fnOutput;
    XRT_Event m_hEnded;
    std::atomic<bool> m_bSucceeded = false;
    CCallbackGuard m_guard{this};
};

namespace
{

bool HasItsTimes(const GetPictureParamV20& request)
{
    const bool hasRange = request.begin_time[0] != '\0' && request.end_time[0] != '\0';
    if (request.iDatatype == kFetchThumbnails)
    {
        return hasRange;
    }
    return request.pSeekTime[0] != '\0' && (hasRange || request.dwIntervalTime != kDragInterval);
}

} // namespace

int CTakeStreamFromNetSDKImpl::StartPicture(std::int64_t /*loginId*/, const StartPictureParam& request,
                                            const std::string& /*userName*/, const std::string& /*password*/)
{
    m_dwPicDataType = request.data_type;
    return QV_OK;
}

int CTakeStreamFromNetSDKImpl::StopPicture(int /*dataType*/)
{
    CancelFetch();
    return QV_OK;
}

void CTakeStreamFromNetSDKImpl::OnNeedStop()
{
    CancelFetch();
}

/// The fetch then closes its request itself.
void CTakeStreamFromNetSDKImpl::CancelFetch()
{
    if (const std::shared_ptr<CThumbnailFetch> fetch = m_pFetch.Load())
    {
        fetch->Cancel();
    }
}

int CTakeStreamFromNetSDKImpl::GetPictureDataV20(const GetPictureParamV20& request, char* /*buffer*/,
                                                 std::uint32_t /*bufferSize*/, std::uint32_t* /*dataSize*/, int type)
{
    if (!Vantor.LNK_DEV_StartRemoteConfig || !Vantor.LNK_DEV_StopRemoteConfig || !Vantor.LNK_DEV_GetLastError ||
        !Vantor.LNK_DEV_PlayBackControl_V40)
    {
        LOG_WARN(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] ERR_VANTOR_FUN_LOAD_FAILD.",
                 m_stLogContext.Handle());
        return -1;
    }
    LOG_INFO(m_stLogContext, "[iHandle=%d,iType=%d,iDatatype=%d,dwIntervalTime=%u] GetPictureDataV20 is called.",
             m_stLogContext.Handle(), type, request.iDatatype, request.dwIntervalTime);
    if (!HasItsTimes(request))
    {
        return QV_ERR_DEVICE_PARAMS;
    }

    m_bFetchToEnd = true;
    if (request.iDatatype == kFetchThumbnails)
    {
        return FetchThumbnails(request.iLoginID, RangeThumbnailsRequest(request, m_dwPicDataType));
    }
    return request.dwIntervalTime == kSinglePictureInterval
               ? FetchThumbnails(request.iLoginID, SingleThumbnailRequest(request))
               : Drag(request);
}

int CTakeStreamFromNetSDKImpl::FetchThumbnails(int loginId, const LNK_DEV_THUMBNAIL_REQUEST& request)
{
    const auto fetch = std::make_shared<CThumbnailFetch>(
        m_stLogContext,
        [this](int dataType, const std::uint8_t* data, std::uint32_t length) { SendPicture(dataType, data, length); });
    m_pFetch.Store(fetch);
    if (IsStopRequested())
    {
        fetch->Cancel();
    }

    const int handle = Vantor.LNK_DEV_StartRemoteConfig(loginId, LNK_DEV_GET_THUMBNAILS, &request, sizeof(request),
                                                        CThumbnailFetch::GetPictureCallback, fetch->User());
    if (handle == LNK_DEV_INVALID_HANDLE)
    {
        m_pFetch.Store(nullptr);
        return NoteFailure(handle, "LNK_DEV_StartRemoteConfig");
    }

    const bool succeeded = fetch->Wait();
    m_pFetch.Store(nullptr);
    if (!Vantor.LNK_DEV_StopRemoteConfig(handle))
    {
        NoteFailure(handle, "LNK_DEV_StopRemoteConfig");
    }
    return succeeded ? QV_OK : Fail(QV_ERR_DEVICE_OTHER);
}

int CTakeStreamFromNetSDKImpl::Drag(const GetPictureParamV20& request)
{
    const std::string begin = Base::BoundedText(request.begin_time);
    const std::string end = Base::BoundedText(request.end_time);
    if (begin != m_strLastBeginTime || end != m_strLastEndTime)
    {
        const LNK_DEV_TIME_RANGE range{DeviceTime(begin), DeviceTime(end)};
        if (const int code = Control(GetStreamHandle(), LNK_DEV_VOD_RESET_PLAYTIME, range))
        {
            return code;
        }
        m_strLastBeginTime = begin;
        m_strLastEndTime = end;
    }

    const LNK_DEV_TIME position = DeviceTime(Base::BoundedText(request.pSeekTime));
    return request.iDrag != 0 ? Control(GetStreamHandle(), LNK_DEV_VOD_DRAG_ING, position) : QV_OK;
}

int CTakeStreamFromNetSDKImpl::StopLastGetPictureData(bool pictureMode, const std::string& /*time*/)
{
    if (!m_bFetchToEnd.exchange(false))
    {
        return QV_OK;
    }
    return pictureMode ? StopPicture(0) : Control(GetStreamHandle(), LNK_DEV_VOD_DRAG_END, LNK_DEV_TIME{});
}

} // namespace PlaybackLogical
