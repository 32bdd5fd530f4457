// The KLS recorded source: its session, its callbacks and its reports.

#include "StreamPlayback/TakeStreamFromKLSImpl.h"

#include "Base/StringUtil.h"
#include "Base/TimeUtil.h"
#include "Base/Trace.h"
#include "Common/RequestDefaults.h"
#include "Runtime/BoundedCopy.h"

namespace PlaybackLogical
{

using Base::TimeUtil::TimeT2DVRTime;
using SdkEntryPoints::Kls;

namespace
{

/// The quoted value after "platformType" and its colon, wherever the text holds it; the server's JSON need not be
/// whole.
std::optional<std::string> PlatformTypeIn(std::string_view text)
{
    constexpr std::string_view kName = "\"platformType\"";
    const size_t name = text.find(kName);
    const size_t colon = name == std::string_view::npos ? name : text.find(':', name + kName.size());
    const size_t value = colon == std::string_view::npos ? colon : text.find_first_not_of(" \t\r\n", colon + 1);
    if (value == std::string_view::npos || text[value] != '"')
    {
        return std::nullopt;
    }
    const size_t end = text.find('"', value + 1);
    return end == std::string_view::npos ? std::nullopt
                                         : std::optional(std::string(text.substr(value + 1, end - value - 1)));
}

} // namespace

CTakeStreamFromKLSImpl::CTakeStreamFromKLSImpl(const KLSTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Kls, RefusedAsNoStream::Everything), m_struParam(param),
      m_bReverseAsked(param.bReverseStream), m_commands([this](const KLSPauseSpeedCmd& command) {
          // A queued command has no caller left to answer; the controls log their refusals.
          static_cast<void>(command.bSetPause ? PauseTakeStreamEx(command.bPause) : SetStreamSpeed(command.iSpeed));
      })
{}

void CTakeStreamFromKLSImpl::StartTakeStreamEIT()
{
    Base::Trace::Adopt(m_struParam.i64TraceContext);
    const auto session = CKlsSession::Open(m_stLogContext, KLSMsgCallBack, TakeStreamFromKLSCallBack, CallbackUser());
    if (!session)
    {
        ReportFailed(Base::Error::GetLastError().second);
        return;
    }

    int result = Configure(*session);
    if (result == QV_OK)
    {
        result = Play(*session);
    }
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogContext, result, "[iHandle=%d,Url=%s] StartTakeStreamEIT is failed! %s",
                 m_stLogContext.Handle(), m_struParam.strURL.c_str(), session->Explain(result).text.c_str());
        ReportFailed(result);
        session->Destroy();
        return;
    }

    session->Enlist();
    m_iStreamHandle = session->Handle();
    ApplyFirstPosition();
    ApplyFirstMode();
    LOG_INFO(m_stLogContext, "[iHandle=%d,iStreamHandle=%d,Url=%s] StartTakeStreamEIT is succ!",
             m_stLogContext.Handle(), session->Handle(), m_struParam.strURL.c_str());
    ReportStarted();
}

bool CTakeStreamFromKLSImpl::IsReverseByModeChange() const
{
    return m_struParam.eStreamMode == QV_MODE_KLS_SESSION || m_struParam.eStreamMode == QV_MODE_KLS_SESSION_MARKED;
}

int CTakeStreamFromKLSImpl::Configure(const CKlsSession& session)
{
    if (const int result = m_struParam.bTokenEnable ? session.SetToken(m_struParam.strToken) : QV_OK; result != QV_OK)
    {
        return result;
    }
    if (const int result = session.AskForLinkReports(); result != QV_OK)
    {
        return result;
    }

    StreamConfigValue accepted;
    if (m_struParam.iRtspTimeout >= 1)
    {
        session.SetRtspTimeout(m_struParam.iRtspTimeout, accepted);
    }
    session.SetWatermark(m_struParam.sUserWaterContent, accepted);
    if (!m_struParam.strLocalIP.empty())
    {
        session.SetLocalIp(m_struParam.strLocalIP);
    }
    m_stConfigValue.Store(accepted);
    return QV_OK;
}

int CTakeStreamFromKLSImpl::Play(const CKlsSession& session) const
{
    const auto call = [&](const auto& entry, auto firstTime, auto secondTime) {
        return session.Call(entry, m_struParam.strURL.c_str(), KLS_MODULE, KLS_METHOD_RECORDED,
                            m_struParam.strDeviceLoginName.c_str(), m_struParam.strDevicePassword.c_str(), firstTime,
                            secondTime);
    };
    const auto begin = TimeT2DVRTime<QVTime>(m_struParam.tBeginTime);
    const auto end = TimeT2DVRTime<QVTime>(m_struParam.tEndTime);
    const bool backward = m_struParam.bReverseStream && !IsReverseByModeChange();

    if (m_struParam.enumMode == TakeMode::Download)
    {
        return call(Kls.KLSClient_DownLoad, &begin, &end);
    }
    if (HasTimeTexts())
    {
        return call(backward ? Kls.KLSClient_BackwardEx2 : Kls.KLSClient_PlayBackByTimeEx,
                    m_struParam.strBeginTime.c_str(), m_struParam.strEndTime.c_str());
    }
    if (backward)
    {
        return call(Kls.KLSClient_BackwardEx, &end, &begin);
    }
    const bool hasRange = m_struParam.tBeginTime != -1 || m_struParam.tEndTime != -1;
    return call(Kls.KLSClient_PlayBackByTime, hasRange ? &begin : nullptr, hasRange ? &end : nullptr);
}

void CTakeStreamFromKLSImpl::ApplyFirstPosition()
{
    const StreamOperateParam& operation = m_struParam.stOperateParam;
    if (operation.iOperateType != OperateType::Seek || m_struParam.strURL.find("seekTime") != std::string::npos)
    {
        return;
    }
    const char* const time = operation.pSeekTime.c_str();
    // The stream has started; the seek it was asked for is best effort.
    static_cast<void>(m_struParam.bReverseStream ? SeekReverseByTimeV20(time, nullptr) : SeekByTimeV20(time, nullptr));
}

void CTakeStreamFromKLSImpl::ApplyFirstMode()
{
    constexpr int kFastestWithAllFrames = 4;

    const StreamOperateParam& operation = m_struParam.stOperateParam;
    const int speed = m_struParam.iTaskSpeed;
    ChangeParam change = kDefaultChangeParam;
    if (operation.iOperateType == OperateType::ChangeMode)
    {
        change.iMode = operation.iMode;
        change.iSpeed = operation.iSpeed;
        // Both fields have the same size.
        static_cast<void>(XRT_Strcpy_s(change.pSeekTime, operation.pSeekTime));
        // The stream has started; the mode it was asked for is best effort.
        static_cast<void>(ChangeMode(change));
    }
    else if (m_struParam.bReverseStream && IsReverseByModeChange())
    {
        using namespace Base::TimeUtil;
        change.iMode = speed > kFastestWithAllFrames ? QV_PLAY_MODE_BACKWARD_KEY_FRAMES : QV_PLAY_MODE_BACKWARD;
        change.iSpeed = speed;
        // A time text always fits the field.
        static_cast<void>(XRT_Strcpy_s(
            change.pSeekTime, HasTimeTexts() ? m_struParam.strBeginTime
                                             : FieldsToString({SecondsToDateTime(m_struParam.tBeginTime)}, kBasic)));
        // As above: the direction is best effort, and ChangeMode logs a refusal.
        static_cast<void>(ChangeMode(change));
    }
    else if (m_struParam.enumMode == TakeMode::Play && speed != 0)
    {
        // It is queued for the command thread, and a stream that is not open logs why. Either way the stream has begun.
        static_cast<void>(SetTakeStreamSpeed(speed, false));
    }
}

void CTakeStreamFromKLSImpl::StopTakeStreamEIT()
{
    m_commands.Stop();
    if (IsStreamHandleValid())
    {
        Session().ResetCallBack();
        Session().Close();
    }
}

std::int32_t CTakeStreamFromKLSImpl::TakeStreamFromKLSCallBack(std::int32_t /*session*/, void* user,
                                                               std::int32_t dataType, const std::uint8_t* data,
                                                               std::uint32_t length)
{
    const Pass<CTakeStreamFromKLSImpl> source(user);
    if (!source)
    {
        return 0;
    }
    if (dataType == QV_STREAM_HEAD || dataType == QV_STREAM_PLAYBACK_NEW_STREAM_MARK)
    {
        source->m_bReverseStream = source->m_bReverseAsked.load();
    }
    source->SendData(dataType, data, length);
    return 0;
}

std::int32_t CTakeStreamFromKLSImpl::KLSMsgCallBack(std::int32_t session, void* user, std::int32_t code,
                                                    const void* param1, const void* param2, const void* param3,
                                                    const void* param4)
{
    const Pass<CTakeStreamFromKLSImpl> source(user);
    if (!source)
    {
        return -1;
    }
    if (code == KLS_MSGNOTIFY_NOTICE)
    {
        return code;
    }
    LOG_INFO(source->m_stLogContext, "[iHandle=%d,iStreamHandle=%d,code=%d,param1=%p] KLSMsgCallBack is called!",
             source->m_stLogContext.Handle(), session, code, param1);
    return source->HandleMessage(code, param1, param2, param3, param4) ? code : -1;
}

bool CTakeStreamFromKLSImpl::HandleMessage(int code, const void* param1, const void* param2, const void* param3,
                                           const void* param4)
{
    // The enable information goes up as it came.
    if ((param1 == nullptr && code != KLS_MSGNOTIFY_ENABLE_INFO) || (code == KLS_ERR_VKEK_INFO && param2 == nullptr))
    {
        return !IsKlsNotice(code) || code == KLS_MSGNOTIFY_ENABLE_INFO || code == KLS_MSGNOTIFY_PLAY_REFERENCE;
    }

    if (code == KLS_MSGNOTIFY_PLAY_REFERENCE)
    {
        if (const auto platformType = PlatformTypeIn(static_cast<const char*>(param1)))
        {
            m_strPlayFormType.Store(*platformType);
        }
    }

    if (IsKlsNotice(code))
    {
        SendMessage(StreamMsgKind::Kls, code, param1, param2, param3, param4);
    }
    else if (code == KLS_MSGOPT_SEND_HEARTBEAT_FAIL || code == KLS_MSGOPT_RECV_MSG_FROM_SERVER)
    {
        SendMessage(StreamMsgKind::KlsError, *static_cast<const int*>(param1), param1, param2, param3, param4);
    }
    return true;
}

int CTakeStreamFromKLSImpl::SendDecodeInfo(const std::string& info, bool first)
{
    LOG_DEBUG(m_stLogContext, "[iHandle=%d,strInfo=%s,bFirst=%d] SendDecodeInfo is called.", m_stLogContext.Handle(),
              info.c_str(), first);
    // A report that a stopped loop refuses is lost: nobody waits for it.
    static_cast<void>(Base::CMessageLoopForSendLinkInfo::instance().PostPriorityTask(
        std::make_unique<CSendDecodeInfoTask>(Session(), info)));
    return 1;
}

int CTakeStreamFromKLSImpl::SendLinkDecodeInfo(const std::string& info, bool first)
{
    if (!IsStreamHandleValid())
    {
        LOG_WARN(m_stLogContext, QV_ERR_NOT_PLAYING, "[iHandle=%d,bFirst=%d] SendLinkDecodeInfo is failed.",
                 m_stLogContext.Handle(), first);
        return QV_ERR_NOT_PLAYING;
    }
    // A refused report is lost, and the answer still says it was sent.
    static_cast<void>(Session().SendReport(info));
    return QV_OK;
}

int CTakeStreamFromKLSImpl::GetLossRate(int isLossRateDisplay, double* lossRate)
{
    const CKlsSession session = Session();
    if (Kls.KLSClient_SetSessionParams && isLossRateDisplay != m_iIsLossRateDisplay)
    {
        const bool shown = isLossRateDisplay != 0;
        // The call logs a refusal; the display is a preference.
        static_cast<void>(session.SetLossRateDisplay(shown));
        m_iIsLossRateDisplay = shown ? 1 : 0;
        if (!shown)
        {
            return QV_OK;
        }
    }
    if (isLossRateDisplay != 1 && Kls.KLSClient_GetLossRate)
    {
        return -1;
    }
    return session.Call(Kls.KLSClient_GetLossRate, lossRate);
}

} // namespace PlaybackLogical
