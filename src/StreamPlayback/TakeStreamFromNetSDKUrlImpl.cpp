#include "StreamPlayback/TakeStreamFromNetSDKUrlImpl.h"

#include "Common/DeviceError.h"
#include "Common/SdkEntryPoints.h"
#include "Runtime/BoundedCopy.h"

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Vantor;

constexpr std::chrono::milliseconds kEndPollPeriod{100};
constexpr std::int32_t kWholePercent = 100;

bool CanDownload()
{
    return Vantor.LNK_DEV_GetLastError && Vantor.LNK_DEV_StartDownload && Vantor.LNK_DEV_GetDownloadState &&
           Vantor.LNK_DEV_StopDownload;
}

} // namespace

CTakeStreamFromNetSDKUrlImpl::CTakeStreamFromNetSDKUrlImpl(const DeviceTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::DeviceUrl, RefusedAsNoStream::Everything), m_struParam(param),
      m_splitter(CHeadSplitter::Head::WhenMarked,
                 [this](int dataType, CHeadSplitter::Bytes bytes) { SendData(dataType, bytes.data(), bytes.size()); })
{}

void CTakeStreamFromNetSDKUrlImpl::StartTakeStreamEIT()
{
    if (const int code = StartDownload())
    {
        ReportFailed(code);
        return;
    }
    ReportStarted();
    PollForEnd(kEndPollPeriod, [this] { return PollState(); });
}

int CTakeStreamFromNetSDKUrlImpl::StartDownload()
{
    if (!CanDownload())
    {
        LOG_WARN(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d,iStreamHandle=%d]ERR_VANTOR_FUN_LOAD_FAILD.",
                 m_stLogContext.Handle(), GetStreamHandle());
        return QV_ERR_SDK_ENTRY_MISSING;
    }

    LNK_DEV_DOWNLOAD_REQUEST request{
        .dwSize = sizeof(request), .fnData = DownloadDataCallBack, .pUser = CallbackUser()};
    if (!XRT_Strcpy_s(request.szUrl, m_struParam.strURL))
    {
        LOG_WARN(m_stLogContext, QV_ERR_PARAMS, "[iHandle=%d,iUrlLen=%zu] The download URL is too long.",
                 m_stLogContext.Handle(), m_struParam.strURL.size());
        return QV_ERR_PARAMS;
    }

    m_iStreamHandle =
        Vantor.LNK_DEV_StartDownload(m_struParam.userID, LNK_DEV_DOWNLOAD_BY_URL, &request, sizeof(request), nullptr);
    if (!IsStreamHandleValid())
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(m_stLogContext, error.code,
                 "[iHandle=%d,iStreamHandle=%d,VantorRealError=%u] StateTakeStream is failed!", m_stLogContext.Handle(),
                 GetStreamHandle(), error.sdkCode);
        return error.code;
    }
    return QV_OK;
}

void CTakeStreamFromNetSDKUrlImpl::StopTakeStreamEIT()
{
    if (!IsStreamHandleValid() || !CanDownload())
    {
        return;
    }
    if (!Vantor.LNK_DEV_StopDownload(GetStreamHandle()))
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(m_stLogContext, error.code, "[iHandle=%d,iStreamHandle=%d,iError=%u] LNK_DEV_StopDownload is failed!",
                 m_stLogContext.Handle(), GetStreamHandle(), error.sdkCode);
    }
    LOG_INFO(m_stLogContext, "[iHandle=%d,iStreamHandle=%d] StopTakeStreamEIT is success!", m_stLogContext.Handle(),
             GetStreamHandle());
}

std::int32_t CTakeStreamFromNetSDKUrlImpl::DownloadDataCallBack(std::int32_t /*handle*/,
                                                                const LNK_DEV_DOWNLOAD_BLOCK* block, void* user)
{
    const Pass<CTakeStreamFromNetSDKUrlImpl> source(user);
    if (!source || block == nullptr || block->pData == nullptr)
    {
        return 0;
    }
    source->m_splitter.Input({block->pData, block->dwDataSize});
    return 1;
}

CTakeStreamBaseImpl::Progress CTakeStreamFromNetSDKUrlImpl::PollState() const
{
    std::int32_t percent = 0;
    const std::int32_t state = Vantor.LNK_DEV_GetDownloadState(GetStreamHandle(), &percent);
    if (state == LNK_DEV_DOWNLOAD_CLOSED && percent != kWholePercent)
    {
        return {.brokenCode = TakeDeviceError().code};
    }
    return {.ended = state == LNK_DEV_DOWNLOAD_DONE || state == LNK_DEV_DOWNLOAD_CLOSED};
}

bool CTakeStreamFromNetSDKUrlImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    Hold(pause);
    return true;
}

int CTakeStreamFromNetSDKUrlImpl::GetTakeStreamPos()
{
    if (!IsStreamHandleValid() || !CanDownload())
    {
        Fail(QV_ERR_STREAM_NOT_OPEN);
        return -1;
    }
    std::int32_t percent = 0;
    if (Vantor.LNK_DEV_GetDownloadState(GetStreamHandle(), &percent) == LNK_DEV_DOWNLOAD_UNKNOWN)
    {
        TakeDeviceError();
        return -1;
    }
    return percent;
}

} // namespace PlaybackLogical
