#include "StreamPlayback/TakeStreamFromRivletImpl.h"

#include "Base/StringUtil.h"
#include "Base/TimeUtil.h"
#include "Common/Modes.h"
#include "StreamPlayback/PictureFetch.h"
#include "StreamPlayback/SpeedRate.h"
#include "StreamPlayback/TimeText.h"

namespace PlaybackLogical
{
namespace
{

using Base::BoundedText;
using SdkEntryPoints::Rivlet;

constexpr int kFastestSpeed = 4;
constexpr int kBackwardSpeed = 1;

} // namespace

CTakeStreamFromRivletImpl::CTakeStreamFromRivletImpl(const DeviceTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Rivlet, RefusedAsNoStream::PicturesAndModeChange),
      m_struParam(param)
{}

// The session

void CTakeStreamFromRivletImpl::StartTakeStreamEIT()
{
    const auto session =
        CRivletSession::Open(m_stLogContext, DrovMsgCallBack, TakeStreamFromDrovCallBack, CallbackUser());
    if (!session)
    {
        ReportStartFailure();
        return;
    }
    if (!Start(*session))
    {
        RefuseBlocks();
        session->Abandon();
        ReportStartFailure();
        return;
    }

    m_iStreamHandle = session->Handle();
    if (m_struParam.enumMode == TakeMode::Play)
    {
        // The stream has started; the speed it was asked for is best effort.
        static_cast<void>(
            SetTakeStreamSpeed(m_struParam.bReverseStream ? kBackwardSpeed : m_struParam.iTaskSpeed, false));
    }
    ReportStarted();
}

bool CTakeStreamFromRivletImpl::Start(const CRivletSession& session) const
{
    if (m_struParam.bTokenEnable && session.SetToken(m_struParam.strToken) != QV_OK)
    {
        return false;
    }
    if (m_struParam.iRtspTimeout >= 1)
    {
        // The call logs a refusal; the session goes on with the client's own timeout.
        static_cast<void>(session.Call(Rivlet.Rivlet_SetRtspTimeout, m_struParam.iRtspTimeout));
    }

    const int result = Play(session);
    LOG_INFO(m_stLogContext, "[iHandle=%d,Url=%s,begin=%s,end=%s,iRet=%d] StartTakeStreamEIT is end.",
             m_stLogContext.Handle(), m_struParam.strURL.c_str(), m_struParam.strBeginTime.c_str(),
             m_struParam.strEndTime.c_str(), result);
    if (result == QV_ERR_RIVLET_ENTRY_MISSING)
    {
        Fail(QV_ERR_RIVLET_OTHER);
    }
    return result == QV_OK;
}

int CTakeStreamFromRivletImpl::Play(const CRivletSession& session) const
{
    const bool hasTexts = !m_struParam.strBeginTime.empty() && !m_struParam.strEndTime.empty();
    const auto record = [hasTexts](const std::string& text, std::int64_t seconds) {
        return hasTexts ? ReadTimeRecord(text) : Base::TimeUtil::TimeT2DVRTime<QVTime>(seconds);
    };
    const QVTime begin = record(m_struParam.strBeginTime, m_struParam.tBeginTime);
    const QVTime end = record(m_struParam.strEndTime, m_struParam.tEndTime);
    const char* const url = m_struParam.strURL.c_str();
    const char* const user = m_struParam.strDeviceLoginName.c_str();
    const char* const password = m_struParam.strDevicePassword.c_str();

    const bool download = m_struParam.enumMode == TakeMode::Download;
    if (m_struParam.bReverseStream && !download)
    {
        return session.Call(Rivlet.Rivlet_BackwardEx, url, RIVLET_MODULE_RECORDED, RIVLET_METHOD_RECORDED, user,
                            password, &end, &begin);
    }
    return session.Call(download ? Rivlet.Rivlet_DownLoad : Rivlet.Rivlet_PlayBackByTime, 0, url,
                        RIVLET_MODULE_RECORDED, RIVLET_METHOD_RECORDED, user, password, &begin, &end);
}

void CTakeStreamFromRivletImpl::ReportStartFailure()
{
    const Base::Error::ErrorCode error = Base::Error::GetLastError();
    if (error.text.empty())
    {
        ReportFailed(error.second);
    }
    else
    {
        SendMessage(StreamMsgKind::Rivlet, error.second, error.text.c_str(), RIVLET_MODULE_RECORDED);
    }
}

void CTakeStreamFromRivletImpl::StopTakeStreamEIT()
{
    if (IsStreamHandleValid())
    {
        Session().ResetCallBack();
        // The close destroys the session even after a failure, which it logs.
        static_cast<void>(Session().Close());
    }
}

std::int32_t CTakeStreamFromRivletImpl::DrovMsgCallBack(std::int32_t session, void* user, std::int32_t code,
                                                        const std::int32_t* value)
{
    const Pass<CTakeStreamFromRivletImpl> source(user);
    if (!source)
    {
        return -1;
    }
    LOG_INFO(source->m_stLogContext, "[iHandle=%d,iStreamHandle=%d,code=%d] DrovMsgCallBack is called!",
             source->m_stLogContext.Handle(), session, code);
    if (code == RIVLET_MSG_STREAM_BROKEN || code == RIVLET_MSG_SERVER_ERROR)
    {
        source->SendMessage(StreamMsgKind::Rivlet, code, value);
    }
    return code;
}

std::int32_t CTakeStreamFromRivletImpl::TakeStreamFromDrovCallBack(std::int32_t /*session*/, void* user,
                                                                   std::int32_t dataType, const std::uint8_t* data,
                                                                   std::int32_t length)
{
    const Pass<CTakeStreamFromRivletImpl> source(user);
    if (source && IsStreamBlock(dataType) && length >= 0)
    {
        source->SendData(dataType, data, static_cast<std::uint32_t>(length));
    }
    return 0;
}

// Controls

template <typename Entry, typename... Arguments>
int CTakeStreamFromRivletImpl::Control(const Entry& entry, Arguments... arguments)
{
    if (!IsStreamHandleValid())
    {
        LOG_WARN(m_stLogContext, QV_ERR_STREAM_NOT_OPEN, "[iHandle=%d] %s has no stream.", m_stLogContext.Handle(),
                 entry.Name());
        return Fail(QV_ERR_STREAM_NOT_OPEN);
    }
    return Session().Call(entry, arguments...);
}

int CTakeStreamFromRivletImpl::SetTakeStreamSpeed(int speed, bool /*sync*/)
{
    return Control(Rivlet.Rivlet_ChangeRate, RateOfSpeed(speed, kFastestSpeed));
}

bool CTakeStreamFromRivletImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    return Control(pause ? Rivlet.Rivlet_Pause : Rivlet.Rivlet_Resume) == QV_OK;
}

int CTakeStreamFromRivletImpl::GetTakeStreamPos()
{
    return IsStreamHandleValid() ? 0 : QV_ERR_STREAM_NOT_OPEN;
}

void CTakeStreamFromRivletImpl::SetGlobalRtspTimeout(int seconds)
{
    // The call logs a refusal; the session goes on with the client's own timeout.
    static_cast<void>(Session().Call(Rivlet.Rivlet_SetRtspTimeout, seconds));
}

int CTakeStreamFromRivletImpl::SetExtractFrame(int extractFrame, const char* time, int extractType)
{
    if (IsStreamHandleValid() && time != nullptr && !IsExtractionTime(time))
    {
        LOG_INFO(m_stLogContext, "[iHandle=%d,pTime=%s] SetExtractFrame param error.", m_stLogContext.Handle(), time);
        return QV_ERR_PARAMS;
    }
    const QVTime from = ReadTimeRecord(Base::TextOrEmpty(time));
    const int result = time != nullptr ? Control(Rivlet.Rivlet_SetExtractFrameEx, extractFrame, &from, extractType)
                                       : Control(Rivlet.Rivlet_SetExtractFrame, extractFrame);
    if (result == QV_OK || result == QV_ERR_RIVLET_ENTRY_MISSING)
    {
        // The extraction answers for itself; the control logs a refused resume.
        static_cast<void>(Control(Rivlet.Rivlet_Resume));
    }
    return result;
}

int CTakeStreamFromRivletImpl::SeekByTime(const QVTime* begin, const QVTime* end)
{
    const QVTime notGiven{};
    return Control(Rivlet.Rivlet_RandomPlayByAbs, begin != nullptr ? begin : &notGiven,
                   end != nullptr ? end : &notGiven);
}

int CTakeStreamFromRivletImpl::SeekByTimeV20(const char* begin, const char* end)
{
    return Control(Rivlet.Rivlet_RandomPlayByAbsEx, begin, end);
}

int CTakeStreamFromRivletImpl::SeekReverseByTime(const QVTime* begin, const QVTime* end)
{
    return Control(Rivlet.Rivlet_BackwardRandomPlay, begin, end);
}

// Pictures

int CTakeStreamFromRivletImpl::StartPicture(std::int64_t /*loginId*/, const StartPictureParam& request,
                                            const std::string& /*userName*/, const std::string& /*password*/)
{
    const auto session = CRivletSession::Create(m_stLogContext);
    if (!session)
    {
        return Base::Error::GetLastError().second;
    }
    int result = session->Call(Rivlet.Rivlet_SetDataCallBack, DrovThumbnailsCallBack, CallbackUser());
    if (result == QV_OK && request.iTokenLen != 0)
    {
        result = session->Call(Rivlet.Rivlet_SetSessionParams, request.cTokenEx, request.iTokenLen);
    }
    if (result != QV_OK)
    {
        session->Abandon();
        return result;
    }
    m_iPictureHandle = session->Handle();
    return QV_OK;
}

int CTakeStreamFromRivletImpl::StopPicture(int /*dataType*/)
{
    const std::int32_t handle = m_iPictureHandle.exchange(kNoPictureSession);
    return handle != kNoPictureSession ? CRivletSession(handle, m_stLogContext).Close() : QV_OK;
}

// Rivlet has no single picture. The answer is -1 whatever the reason, which goes to the last error.
int CTakeStreamFromRivletImpl::GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                              std::uint32_t* dataSize)
{
    constexpr int kRefused = -1;
    // Called for the last error that its refusal sets; the answer is kRefused in any case.
    static_cast<void>(CTakeStreamBaseImpl::GetPictureData(request, buffer, bufferSize, dataSize));
    return kRefused;
}

int CTakeStreamFromRivletImpl::GetPictureDataV20(const GetPictureParamV20& request, char* /*buffer*/,
                                                 std::uint32_t /*bufferSize*/, std::uint32_t* /*dataSize*/,
                                                 int /*type*/)
{
    if (request.iDatatype == kFetchForDisplay)
    {
        const QVTime position = ReadTimeRecord(BoundedText(request.pSeekTime));
        return Session().Call(Rivlet.Rivlet_SetTimeStamp, request.iDrag, &position);
    }
    if (request.iDatatype != kFetchThumbnails)
    {
        return QV_ERR_PARAMS;
    }
    const QVTime begin = ReadTimeRecord(BoundedText(request.begin_time));
    const QVTime end = ReadTimeRecord(BoundedText(request.end_time));
    return CRivletSession(m_iPictureHandle, m_stLogContext)
        .Call(Rivlet.Rivlet_DownLoad, 0, request.pUrl, RIVLET_MODULE_RECORDED, RIVLET_METHOD_RECORDED,
              BoundedText(request.szDeviceUserName).c_str(), BoundedText(request.szExtraText).c_str(), &begin, &end);
}

std::int32_t CTakeStreamFromRivletImpl::DrovThumbnailsCallBack(std::int32_t /*session*/, void* user,
                                                               std::int32_t dataType, const std::uint8_t* data,
                                                               std::int32_t length)
{
    const Pass<CTakeStreamFromRivletImpl> source(user);
    if (!source)
    {
        return QV_ERR_INVALID_HANDLE;
    }
    if (dataType != QV_STREAM_PLAYBACK_FINISH && length >= 0)
    {
        source->SendPicture(dataType, data, static_cast<std::uint32_t>(length));
    }
    return 0;
}

} // namespace PlaybackLogical
