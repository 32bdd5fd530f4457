#include "StreamPlayback/TakeStreamFromNetSDKImpl.h"

#include "Common/DeviceError.h"
#include "Common/SdkEntryPoints.h"
#include "StreamPlayback/DeviceRecords.h"
#include "StreamPlayback/TimeText.h"

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Vantor;

constexpr std::chrono::seconds kEndPollPeriod{1};
constexpr int kExtractionOn = 1;

bool CanPlayBack()
{
    return Vantor.LNK_DEV_GetLastError && Vantor.LNK_DEV_PlayBackByTime_V50 && Vantor.LNK_DEV_SetPlayDataCallBack_V40 &&
           Vantor.LNK_DEV_StopPlayBack && Vantor.LNK_DEV_PlayBackControl_V40;
}

} // namespace

CTakeStreamFromNetSDKImpl::CTakeStreamFromNetSDKImpl(const DeviceTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::DeviceSdk, RefusedAsNoStream::PicturesAndModeChange),
      m_struParam(param)
{}

void CTakeStreamFromNetSDKImpl::StartTakeStreamEIT()
{
    if (!CanPlayBack())
    {
        LOG_WARN(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] ERR_VANTOR_FUN_LOAD_FAILD.",
                 m_stLogContext.Handle());
        ReportFailed(QV_ERR_SDK_ENTRY_MISSING);
        return;
    }
    LOG_INFO(m_stLogContext,
             "[iHandle=%d,userID=%d,noChannel=%d,bReverse=%d,begin=%s(%ld),end=%s(%ld),iTaskSpeed=%d] "
             "StartTakeStreamEIT is param.",
             m_stLogContext.Handle(), m_struParam.userID, m_struParam.noChannel, m_struParam.bReverseStream,
             m_struParam.strBeginTime.c_str(), m_struParam.tBeginTime, m_struParam.strEndTime.c_str(),
             m_struParam.tEndTime, m_struParam.iTaskSpeed);

    const LNK_DEV_PLAYBACK_REQUEST request = PlaybackRequest(m_struParam);
    const int handle = Vantor.LNK_DEV_PlayBackByTime_V50(m_struParam.userID, &request);
    const bool opened = handle != LNK_DEV_INVALID_HANDLE;
    if (const int code = opened ? BeginPlay(handle) : NoteFailure(handle, "LNK_DEV_PlayBackByTime_V50"))
    {
        ReportFailed(code, m_struParam.bEnablePlayConvert ? SourceStatus::ConvertFailed : SourceStatus::Failed);
        if (opened)
        {
            CloseStream(handle);
        }
        return;
    }

    m_iStreamHandle = handle;
    ReportStarted();
    PollForEnd(kEndPollPeriod, [this] { return PollPosition(); });
}

int CTakeStreamFromNetSDKImpl::BeginPlay(int handle)
{
    if (!Vantor.LNK_DEV_SetPlayDataCallBack_V40(handle, GetStreamFromSDKCallBackV40, CallbackUser()))
    {
        return NoteFailure(handle, "LNK_DEV_SetPlayDataCallBack_V40");
    }

    if (IsWeakNetwork(m_struParam))
    {
        if (const int code = Control(handle, LNK_DEV_SET_TRANS_TYPE, std::int32_t{LNK_DEV_TRANS_PROGRAM_STREAM}))
        {
            return code;
        }
    }
    else if (m_struParam.bEnablePlayConvert)
    {
        // A device that refuses plays as it recorded.
        static_cast<void>(Control(handle, LNK_DEV_PLAY_CONVERT, Conversion(m_struParam)));
    }
    return Control(handle, LNK_DEV_PLAYSTART);
}

void CTakeStreamFromNetSDKImpl::StopTakeStreamEIT()
{
    if (IsStreamHandleValid() && CanPlayBack())
    {
        // The control logs a refusal, and the stream closes either way.
        static_cast<void>(Control(GetStreamHandle(), LNK_DEV_PLAYPAUSE));
        CloseStream(GetStreamHandle());
    }
}

void CTakeStreamFromNetSDKImpl::CloseStream(int handle)
{
    if (!Vantor.LNK_DEV_SetPlayDataCallBack_V40(handle, nullptr, nullptr))
    {
        NoteFailure(handle, "LNK_DEV_SetPlayDataCallBack_V40");
    }
    if (!Vantor.LNK_DEV_StopPlayBack(handle))
    {
        NoteFailure(handle, "LNK_DEV_StopPlayBack");
    }
}

void CTakeStreamFromNetSDKImpl::GetStreamFromSDKCallBackV40(std::int32_t /*handle*/, std::uint32_t dataType,
                                                            std::uint8_t* data, std::uint32_t length, void* user)
{
    if (const Pass<CTakeStreamFromNetSDKImpl> source{user})
    {
        source->SendData(dataType == LNK_DEV_BLOCK_OTHER_DATA ? QV_STREAM_DATA : static_cast<int>(dataType), data,
                         length);
    }
}

CTakeStreamBaseImpl::Progress CTakeStreamFromNetSDKImpl::PollPosition() const
{
    std::int32_t position = 0;
    const bool answered = Control(GetStreamHandle(), LNK_DEV_PLAYGETPOS, nullptr, 0, &position) == QV_OK;
    if (position == LNK_DEV_POSITION_BROKEN)
    {
        return {.brokenCode = TakeDeviceError().code};
    }
    const int lastPosition = m_struParam.bReverseStream ? LNK_DEV_POSITION_BEGIN : LNK_DEV_POSITION_END;
    return {.ended = answered && position == lastPosition};
}

int CTakeStreamFromNetSDKImpl::SetTakeStreamSpeed(int speed, bool /*sync*/)
{
    if (IsWeakNetwork(m_struParam) && speed != m_iLastSpeed && CheckControllable(__func__) == QV_OK)
    {
        // The control logs a refusal, and the speed answers QV_OK either way.
        static_cast<void>(Control(GetStreamHandle(), speed > m_iLastSpeed ? LNK_DEV_PLAYFAST : LNK_DEV_PLAYSLOW));
        m_iLastSpeed = speed;
    }
    return QV_OK;
}

bool CTakeStreamFromNetSDKImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    return CheckControllable(__func__) == QV_OK &&
           Control(GetStreamHandle(), pause ? LNK_DEV_PLAYPAUSE : LNK_DEV_PLAYRESTART) == QV_OK;
}

int CTakeStreamFromNetSDKImpl::GetTakeStreamPos()
{
    if (const int code = CheckControllable(__func__))
    {
        return code == QV_ERR_SDK_ENTRY_MISSING ? -1 : 0;
    }
    std::int32_t position = 0;
    if (Control(GetStreamHandle(), LNK_DEV_PLAYGETPOS, nullptr, 0, &position) != QV_OK ||
        position == LNK_DEV_POSITION_BROKEN)
    {
        TakeDeviceError();
        return LNK_DEV_POSITION_BROKEN;
    }
    return m_struParam.bReverseStream ? LNK_DEV_POSITION_END - position : position;
}

bool CTakeStreamFromNetSDKImpl::SetDownloadStreamSpeed(std::uint32_t speed)
{
    return CheckControllable(__func__) == QV_OK && Control(GetStreamHandle(), LNK_DEV_DOWNLOAD_SPEED, speed) == QV_OK;
}

int CTakeStreamFromNetSDKImpl::SetExtractFrame(int extractFrame, const char* time, int extractType)
{
    if (const int code = CheckControllable(__func__))
    {
        return code == QV_ERR_SDK_ENTRY_MISSING ? -1 : code;
    }
    if (!IsExtractionTime(time))
    {
        LOG_WARN(m_stLogContext, QV_ERR_PARAMS, "[iHandle=%d] SetExtractFrame is failed. %s", m_stLogContext.Handle(),
                 time == nullptr ? "pTime is NULL" : "pTime has no usable form");
        return QV_ERR_PARAMS;
    }

    const LNK_DEV_EXTRACTION extraction{.struTime = DeviceTime(time),
                                        .dwDrawType = static_cast<std::uint32_t>(extractType)};
    const int code = extractFrame == kExtractionOn
                         ? Control(GetStreamHandle(), LNK_DEV_EXTRACTION_ON, extraction)
                         : Control(GetStreamHandle(), LNK_DEV_EXTRACTION_OFF, extraction.struTime);
    if (code == QV_OK)
    {
        // The extraction is set; the control logs a refused restart.
        static_cast<void>(Control(GetStreamHandle(), LNK_DEV_PLAYRESTART));
    }
    return code;
}

int CTakeStreamFromNetSDKImpl::CheckControllable(const char* operation) const
{
    const bool loaded = Vantor.LNK_DEV_PlayBackControl_V40 && Vantor.LNK_DEV_GetLastError;
    if (loaded && IsStreamHandleValid())
    {
        return QV_OK;
    }
    const int code = loaded ? QV_ERR_STREAM_NOT_OPEN : QV_ERR_SDK_ENTRY_MISSING;
    LOG_WARN(m_stLogContext, code, "[iHandle=%d] %s is failed. %s", m_stLogContext.Handle(), operation,
             loaded ? "Is not takeStreaming." : "ERR_VANTOR_FUN_LOAD_FAILD.");
    return Fail(code);
}

int CTakeStreamFromNetSDKImpl::Control(int handle, std::uint32_t code, const void* input, std::uint32_t inputSize,
                                       void* output) const
{
    if (!Vantor.LNK_DEV_PlayBackControl_V40(handle, code, input, inputSize, output, nullptr))
    {
        const DeviceError error = TakeDeviceError();
        LOG_WARN(m_stLogContext, error.code,
                 "[iHandle=%d,iStreamHandle=%d,dwCode=%u,iError=%u] LNK_DEV_PlayBackControl_V40 is failed!",
                 m_stLogContext.Handle(), handle, code, error.sdkCode);
        return error.code;
    }
    LOG_AT(code == LNK_DEV_PLAYGETPOS ? Base::LogLevel::Debug : Base::LogLevel::Info, m_stLogContext,
           "[iHandle=%d,iStreamHandle=%d,dwCode=%u] LNK_DEV_PlayBackControl_V40 is succ!", m_stLogContext.Handle(),
           handle, code);
    return QV_OK;
}

int CTakeStreamFromNetSDKImpl::NoteFailure(int handle, const char* call) const
{
    const DeviceError error = TakeDeviceError();
    LOG_WARN(m_stLogContext, error.code, "[iHandle=%d,iStreamHandle=%d,iError=%u] %s is failed!",
             m_stLogContext.Handle(), handle, error.sdkCode, call);
    return error.code;
}

} // namespace PlaybackLogical
