#include "StreamPlayback/TakeStreamFromDahuaSDKImpl.h"

#include "Base/Log.h"
#include "Common/DahuaCalls.h"
#include "Common/SdkEntryPoints.h"
#include "StreamPlayback/TimeText.h"

#include <cinttypes>

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Dahua;

constexpr int kMostSpeedSteps = 4;

DahuaTime ReadDahuaTime(const std::string& text)
{
    const TimeFields fields = ReadTimeText(text);
    const auto field = [](int value) { return static_cast<uint32_t>(value); };
    return {field(fields.year), field(fields.month),  field(fields.day),
            field(fields.hour), field(fields.minute), field(fields.second)};
}

} // namespace

CTakeStreamFromDahuaSDKImpl::CTakeStreamFromDahuaSDKImpl(const DeviceTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Dahua), m_struParam(param)
{}

void CTakeStreamFromDahuaSDKImpl::StartTakeStreamEIT()
{
    if (const int result = OpenSession(); result != QV_OK)
    {
        ReportFailed(result);
        return;
    }
    SetMadeUpHead(kDahuaHead);
    ReportStarted();
}

int CTakeStreamFromDahuaSDKImpl::OpenSession()
{
    if (!Dahua.CLIENT_PlayBackByTimeEx2 || !Dahua.CLIENT_GetLastError)
    {
        return LogDahuaEntryMissing(m_stLogContext);
    }
    const int64_t login = ReadDahuaLogin(m_struParam.strURL);
    if (login == 0)
    {
        return LogDahuaFailure(m_stLogContext, "StartTakeStreamEIT:CLIENT_LoginWithHighLevelSecurity");
    }

    const DahuaPlayBackIn in{
        .begin = ReadDahuaTime(m_struParam.strBeginTime),
        .end = ReadDahuaTime(m_struParam.strEndTime),
        .onPosition = PlayBackPos,
        .positionUser = CallbackUser(),
        .onData = GetStreamFromDahuaSDKCallBack,
        .dataUser = CallbackUser(),
        .backward = m_struParam.bReverseStream,
    };
    DahuaPlayBackOut out{};
    const int64_t handle = Dahua.CLIENT_PlayBackByTimeEx2(login, m_struParam.noChannel, &in, &out);
    if (handle == 0)
    {
        return LogDahuaFailure(m_stLogContext, "StartTakeStreamEIT:CLIENT_PlayBackByTimeEx");
    }
    m_iStreamHandle = handle;
    LOG_INFO(m_stLogContext,
             "[iHandle=%d,iStreamHandle=%" PRId64 ",lLoginHandle=%" PRId64 ",noChannel=%d,bReverseStream=%d] "
             "CLIENT_PlayBackByTimeEx2 is Success!",
             m_stLogContext.Handle(), handle, login, m_struParam.noChannel, in.backward);
    return QV_OK;
}

void CTakeStreamFromDahuaSDKImpl::StopTakeStreamEIT()
{
    LOG_INFO(m_stLogContext, "[iHandle=%d] StopTakeStreamEIT is called.", m_stLogContext.Handle());
    if (ReadDahuaLogin(m_struParam.strURL) == 0)
    {
        return;
    }
    if (!Dahua.CLIENT_StopPlayBack || !Dahua.CLIENT_Logout)
    {
        LogDahuaEntryMissing(m_stLogContext);
        return;
    }
    if (IsStreamHandleValid() && !Dahua.CLIENT_StopPlayBack(m_iStreamHandle))
    {
        LogDahuaFailure(m_stLogContext, "StopTakeStreamEIT:CLIENT_StopPlayBack");
    }
    // Also after a failed start. It is not the login that the stream was played with, which stays the host's.
    Dahua.CLIENT_Logout(m_struParam.userID);
}

int CTakeStreamFromDahuaSDKImpl::SetTakeStreamSpeed(int speed, bool /*sync*/)
{
    if (!Dahua.CLIENT_NormalPlayBack || !Dahua.CLIENT_SlowPlayBack || !Dahua.CLIENT_FastPlayBack)
    {
        return Fail(LogDahuaEntryMissing(m_stLogContext));
    }
    // The SDK only counts steps from the present speed.
    if (!Dahua.CLIENT_NormalPlayBack(m_iStreamHandle))
    {
        LogDahuaFailure(m_stLogContext, "SetTakeStreamSpeed:CLIENT_NormalPlayBack");
    }
    const int steps = std::abs(speed) <= kMostSpeedSteps ? std::abs(speed) : 0;
    for (int step = 0; step < steps; ++step)
    {
        (speed > 0 ? Dahua.CLIENT_FastPlayBack : Dahua.CLIENT_SlowPlayBack)(m_iStreamHandle);
    }
    return QV_OK;
}

bool CTakeStreamFromDahuaSDKImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    if (!Dahua.CLIENT_PausePlayBack)
    {
        Fail(LogDahuaEntryMissing(m_stLogContext));
        return false;
    }
    if (!IsStreamHandleValid())
    {
        Fail(QV_ERR_STREAM_NOT_OPEN);
        return false;
    }
    if (!Dahua.CLIENT_PausePlayBack(m_iStreamHandle, pause))
    {
        Fail(LogDahuaFailure(m_stLogContext, "PauseTakeStream:CLIENT_PausePlayBack"));
        return false;
    }
    return true;
}

int32_t CTakeStreamFromDahuaSDKImpl::GetStreamFromDahuaSDKCallBack(int64_t /*handle*/, uint32_t type, uint8_t* data,
                                                                   uint32_t length, void* user)
{
    const Pass<CTakeStreamFromDahuaSDKImpl> source(user);
    if (!source)
    {
        return 0;
    }
    if (type == CLIENT_DATA_RAW)
    {
        source->SendData(QV_STREAM_DATA, data, length);
    }
    return 1;
}

void CTakeStreamFromDahuaSDKImpl::PlayBackPos(int64_t handle, uint32_t total, uint32_t position, void* user)
{
    const Pass<CTakeStreamFromDahuaSDKImpl> source(user);
    // The end of another session is not this one's. Before the play call has answered, the handle is not known yet.
    const bool isOwnSession = source && (!source->IsStreamHandleValid() || source->m_iStreamHandle == handle);
    if (isOwnSession && position == CLIENT_POSITION_COMPLETE)
    {
        source->SendData(QV_STREAM_PLAYBACK_FINISH);
        LOG_INFO(source->m_stLogContext,
                 "[dwTotalSize=%u,dwDownLoadSize=%u] pfnPlayBackCheckEnd: STREAM_PLAYBACK_FINISH", total, position);
    }
}

} // namespace PlaybackLogical
