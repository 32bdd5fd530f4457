#include "StreamPlayback/TakeStreamFromPXGImpl.h"

#include "Base/Error.h"
#include "Base/TimeUtil.h"
#include "Base/Trace.h"
#include "Common/Modes.h"
#include "StreamPlayback/SpeedRate.h"

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Pxg;

constexpr int kFastestSpeed = 4;

// The iStreamMode of the record.
constexpr int kDirect = 0;
constexpr int kViaPlatform = 1;

} // namespace

CTakeStreamFromPXGImpl::CTakeStreamFromPXGImpl(const PXGTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Kls, RefusedAsNoStream::PicturesAndModeChange),
      m_struParam(param)
{}

void CTakeStreamFromPXGImpl::StartTakeStreamEIT()
{
    Base::Trace::Adopt(m_struParam.i64TraceContext);
    const auto session = CPxgSession::Open(m_stLogContext, m_struParam.strToken);
    if (!session)
    {
        ReportFailed(Base::Error::GetLastError().second);
        return;
    }
    if (const int result = Start(*session); result != QV_OK)
    {
        LOG_WARN(m_stLogContext, result, "[iHandle=%d,shortUrl=%s] Play Stream Fail.", m_stLogContext.Handle(),
                 m_struParam.strShortUrl.c_str());
        ReportFailed(result);
        // The call logs a refusal; the start has failed already.
        static_cast<void>(session->Call(Pxg.Rivlet_DestroySession));
        return;
    }

    m_pSessionHandle = session->Handle();
    // The stream has started; the speed it was asked for is best effort.
    static_cast<void>(SetTakeStreamSpeed(m_struParam.iTaskSpeed, false));
    LOG_INFO(m_stLogContext, "[iHandle=%d,shortUrl=%s] StartTakeStreamEIT is succ!", m_stLogContext.Handle(),
             m_struParam.strShortUrl.c_str());
    ReportStarted();
}

int CTakeStreamFromPXGImpl::Start(const CPxgSession& session) const
{
    if (m_struParam.iStreamMode != kDirect && m_struParam.iStreamMode != kViaPlatform)
    {
        return -1;
    }
    CPxgSession::Request request{.viaPlatform = m_struParam.iStreamMode == kViaPlatform,
                                 .url = m_struParam.strShortUrl.c_str(),
                                 .userName = m_struParam.strRequestText2.c_str(),
                                 .password = m_struParam.strRequestText3.c_str(),
                                 .userAgent = m_struParam.strRequestText4.c_str(),
                                 .localIp = m_struParam.strRequestText5.c_str(),
                                 .onMessage = TakeStreamFromPXGMsgCallBack,
                                 .onData = TakeStreamFromPXGDataCallBack,
                                 .user = CallbackUser()};
    request.stream.iRequestValue = m_struParam.iRequestValue;
    request.stream.stBeginTime = Base::TimeUtil::TimeT2DVRTime<QVTime>(m_struParam.tBeginTime);
    request.stream.stEndTime = Base::TimeUtil::TimeT2DVRTime<QVTime>(m_struParam.tEndTime);
    return session.Start(request);
}

void CTakeStreamFromPXGImpl::StopTakeStreamEIT()
{
    const CPxgSession session(m_pSessionHandle.exchange(0), m_stLogContext);
    if (session.Handle() != 0)
    {
        // The calls log a refusal; a stop goes on whatever the library answers.
        static_cast<void>(session.Call(Pxg.Rivlet_StopStreamEx));
        static_cast<void>(session.Call(Pxg.Rivlet_StopStreamDownplat));
        static_cast<void>(session.Call(Pxg.Rivlet_DestroySession));
    }
}

template <typename Entry, typename... Arguments>
int CTakeStreamFromPXGImpl::Control(const Entry& entry, Arguments... arguments)
{
    const CPxgSession session(m_pSessionHandle, m_stLogContext);
    return session.Handle() != 0 ? session.Call(entry, arguments...) : Fail(QV_ERR_STREAM_NOT_OPEN);
}

int CTakeStreamFromPXGImpl::SetTakeStreamSpeed(int speed, bool /*sync*/)
{
    return Control(Pxg.Rivlet_SetScale, double{RateOfSpeed(speed, kFastestSpeed)});
}

bool CTakeStreamFromPXGImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    return Control(pause ? Pxg.Rivlet_Pause : Pxg.Rivlet_Resume) == QV_OK;
}

int CTakeStreamFromPXGImpl::GetTakeStreamPos()
{
    return m_pSessionHandle != 0 ? 0 : QV_ERR_STREAM_NOT_OPEN;
}

int CTakeStreamFromPXGImpl::SeekByTime(const QVTime* begin, const QVTime* end)
{
    return Control(Pxg.Rivlet_SeekByAbsTime, begin, end);
}

std::int32_t CTakeStreamFromPXGImpl::TakeStreamFromPXGMsgCallBack(std::uint32_t message, const std::int32_t* value,
                                                                  void* user)
{
    const Pass<CTakeStreamFromPXGImpl> source(user);
    if (!source)
    {
        return -1;
    }
    if (value == nullptr)
    {
        return 0;
    }
    LOG_INFO(source->m_stLogContext, "[iHandle=%d,iMsgType=%u,eCode=%d] TakeStreamFromPXGMsgCallBack is called!",
             source->m_stLogContext.Handle(), message, *value);
    if (const int code = CPxgSession::CodeOfMessage(message, *value); code != QV_OK)
    {
        source->SendMessage(StreamMsgKind::Gateway, code, value);
    }
    return 0;
}

std::int32_t CTakeStreamFromPXGImpl::TakeStreamFromPXGDataCallBack(PxgSession /*session*/, std::int32_t dataType,
                                                                   const PxgBlock* block, void* user)
{
    const Pass<CTakeStreamFromPXGImpl> source(user);
    if (source && IsStreamBlock(dataType) && block != nullptr && block->iLength >= 0)
    {
        source->SendData(dataType, block->pData, static_cast<std::uint32_t>(block->iLength));
    }
    return 0;
}

} // namespace PlaybackLogical
