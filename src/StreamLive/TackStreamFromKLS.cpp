#include "StreamLive/TackStreamFromKLS.h"

#include "Base/MessageLoop.h"
#include "Base/VpConfig.h"
#include "Runtime/Clock.h"
#include "StreamLive/SourceMessages.h"

#include <cstring>

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Kls;

constexpr int kNoTimeout = -1;

/// A fault that the client repeats while it lasts, under any message. Every fifth time is passed on.
constexpr int kRepeatedDetailCode = 0x173EAB3;
constexpr int kDetailCodeRepeats = 5;

constexpr int kMaxDistributionMs = 30'000;
constexpr int kDefaultDistributionMs = 100;

void LogNumberMessage(const LogContext& log, std::int32_t session, int code, int value)
{
    const bool isEnableInfo = code == KLS_MSGNOTIFY_ENABLE_INFO;
    if (isEnableInfo && value != 0)
    {
        LOG_WARN(log, value, "[iHandle=%d,m_iStreamHandle:%d]KLSMsgCallBack is get KLS_MSGNOTIFY_ENABLE_INFO!",
                 log.Handle(), session);
    }
    LOG_AT(isEnableInfo ? Base::LogLevel::Debug : Base::LogLevel::Info, log,
           "[iHandle=%d, m_iStreamHandle:%d, ErrCode=%d, pParam1=%d] KLSMsgCallBack is called!", log.Handle(), session,
           code, value);
}

} // namespace

bool CTackStreamFromKLS::Connect()
{
    const std::int64_t entryTick = XRT_GetTimeTick64();
    const auto session = CKlsSession::Open(m_stLogInfo, KLSMsgCallBack, KLSRSCallBackEx, CallbackUser());
    if (!session)
    {
        return false;
    }
    if (const int result = Configure(*session); result != QV_OK)
    {
        session->Destroy();
        return Fail(result);
    }
    if (const int result = Start(*session); result != QV_OK)
    {
        Base::Error::SetLastError(session->Explain(result));
        session->Destroy();
        return false;
    }

    session->Enlist();
    HoldSession(session->Handle(), [open = *session] { open.Close(); });
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d,iStreamHandle=%d,Url=%s] RtspConnect is Success! time cost [%ld]ms, start [%ld]ms",
             m_stLogInfo.Handle(), session->Handle(), m_param.strUrl.c_str(), m_tStartedTick - entryTick,
             m_tStartedTick - m_tStartTick);
    return true;
}

int CTackStreamFromKLS::Configure(const CKlsSession& session)
{
    const std::string& token = m_param.token_value;
    if (const int result = token.empty() ? session.AskForLinkReports() : session.SetToken(token); result != QV_OK)
    {
        return result;
    }

    StreamConfigValue accepted;
    if (m_param.iTimeOut != kNoTimeout)
    {
        session.SetRtspTimeout(m_param.iTimeOut, accepted);
    }
    session.SetWatermark(m_param.strWaterConfig, accepted);
    if (CVpConfig::m_iIsDistributionOptimize == 1)
    {
        session.AskForDistributionOptimize(accepted);
    }
    session.SetLocalIp(m_param.strLocalIP);
    m_stConfigValue.Store(accepted);
    return QV_OK;
}

int CTackStreamFromKLS::Start(const CKlsSession& session)
{
    m_iSession = session.Handle();
    // The call logs a refusal; an interrupt has nobody to tell.
    OnInterrupt([session] { static_cast<void>(session.Call(Kls.KLSClient_Stop)); });
    m_tStartedTick = m_tStartTick = XRT_GetTimeTick64();
    const int result = session.Call(Kls.KLSClient_Start, m_param.strUrl.c_str(), KLS_MODULE, KLS_METHOD_LIVE,
                                    m_param.szDeviceUserName.c_str(), m_param.szDevicePassword.c_str());
    m_tStartedTick = XRT_GetTimeTick64();
    if (result != QV_OK)
    {
        m_iSession = CKlsSession::kNone;
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d,iStreamHandle=%d,Url=%s] KLSClient_Start Fail!",
                 m_stLogInfo.Handle(), session.Handle(), m_param.strUrl.c_str());
    }
    return result;
}

void CTackStreamFromKLS::ResetCallBack(std::int64_t handle)
{
    m_iSession = CKlsSession::kNone;
    CKlsSession(handle, m_stLogInfo).ResetCallBack();
}

bool CTackStreamFromKLS::MakeKeyFrame()
{
    const int result = Session().Call(Kls.KLSClient_ForceIFrame);
    return result == QV_OK || Fail(result);
}

void CTackStreamFromKLS::SetGlobalRtspTimeout(int seconds)
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d,m_iStreamHandle=%ld,iTimeOut=%d] SetGlobalRtspTimeout is called!",
              m_stLogInfo.Handle(), StreamHandle(), seconds);
    const auto setTimeout = Kls.KLSClient_SetGlobalRtspTimeout.Get();
    if (setTimeout == nullptr)
    {
        Fail(QV_ERR_KLS_ENTRY_MISSING);
    }
    else if (const int result = setTimeout(seconds); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d] Failed to KLSClient_SetGlobalRtspTimeout!", m_stLogInfo.Handle());
    }
    else
    {
        m_stConfigValue.Set(&StreamConfigValue::iStreamTimeOut, seconds);
    }
}

bool CTackStreamFromKLS::SendDecodeInfo(const std::string& info, bool /*first*/)
{
    auto& loop = Base::CMessageLoopForSendLinkInfo::instance();
    LOG_DEBUG(
        m_stLogInfo,
        "[iHandle=%d,m_iStreamHandle:%ld,isize:%zu, strInfo:%s] SendDecodeInfo is called,SendDecodeInfo add task!",
        m_stLogInfo.Handle(), StreamHandle(), loop.GetPriorityTaskCount() + loop.GetWorkTaskCount(), info.c_str());
    // A report that a stopped loop refuses is lost, and the answer still says it was taken.
    static_cast<void>(loop.PostTask(std::make_unique<CSendDecodeInfoTask>(Session(), info)));
    return true;
}

bool CTackStreamFromKLS::SendLinkDecodeInfo(const std::string& info, bool first)
{
    const CKlsSession session = Session();
    if (session.Handle() == CKlsSession::kNone)
    {
        LOG_WARN(
            m_stLogInfo, QV_ERR_INVALID_HANDLE,
            "[iHandle=%d,m_iStreamHandle:%ld,strInfo=%s, bFirst=%d] CTackStreamFromKLS::SendLinkDecodeInfo failed. "
            "m_iStreamHandle == -1!",
            m_stLogInfo.Handle(), StreamHandle(), info.c_str(), first);
        return false;
    }
    return session.SendReport(info);
}

int CTackStreamFromKLS::GetLossRate(int isLossRateDisplay, double* lossRate)
{
    const CKlsSession session = Session();
    if (session.Handle() == CKlsSession::kNone)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_INVALID_HANDLE,
                 "[iHandle=%d,m_iStreamHandle:%ld,iLossRateDisplay=%d, m_iIsLossRateDisplay=%d] "
                 "CTackStreamFromKLS::GetLossRate failed. m_iStreamHandle == -1!",
                 m_stLogInfo.Handle(), StreamHandle(), isLossRateDisplay, m_iIsLossRateDisplay.load());
        return QV_ERR_INVALID_HANDLE;
    }

    const bool switched = m_iIsLossRateDisplay.exchange(isLossRateDisplay) != isLossRateDisplay;
    if (!Kls.KLSClient_GetLossRate)
    {
        return QV_ERR_KLS_ENTRY_MISSING;
    }
    if (switched)
    {
        // The call logs a refusal; the display is a preference.
        static_cast<void>(session.SetLossRateDisplay(isLossRateDisplay != 0));
    }
    return isLossRateDisplay == 1 ? session.Call(Kls.KLSClient_GetLossRate, lossRate) : QV_OK;
}

std::int32_t CTackStreamFromKLS::KLSRSCallBackEx(std::int32_t /*session*/, void* user, std::int32_t dataType,
                                                 const std::uint8_t* data, std::uint32_t length)
{
    const Pass<CTackStreamFromKLS> source(user);
    if (!source)
    {
        return -1;
    }
    if (IsStreamBlock(dataType))
    {
        source->LogArrival(dataType, length);
        source->PassBlock(dataType, data, length);
    }
    else if (dataType == QV_STREAM_DISTRIBUTION_BUFF_TIME || dataType == QV_STREAM_SMART_DISTRIBUTION_FLAG)
    {
        source->PassDistributionValue(dataType, length >= sizeof(int) ? data : nullptr);
    }
    return 0;
}

void CTackStreamFromKLS::LogArrival(int dataType, std::uint32_t length)
{
    if (m_iReceiveLogCount < 1)
    {
        return;
    }
    const int earlierBlocks = kLoggedBlocks - m_iReceiveLogCount--;
    const std::int64_t now = XRT_GetTimeTick64();
    if (dataType == QV_STREAM_HEAD)
    {
        LOG_INFO(m_stLogInfo,
                 "[iHandle=%d,iDataType=%d,iLen=%u, time=%ld, time5=%ld] first video optimize - [STREAM_HEAD]time cost "
                 "[%ld]ms",
                 m_stLogInfo.Handle(), dataType, length, now, m_tStartTick.load(), now - m_tStartTick);
    }
    if (earlierBlocks == 1)
    {
        LOG_INFO(m_stLogInfo,
                 "[iHandle=%d,iDataType=%d,iLen=%u,time=%ld,time6=%ld] first video optimize - [STREAM_DATA]time cost "
                 "[%ld]ms",
                 m_stLogInfo.Handle(), dataType, length, now, m_tStartedTick.load(), now - m_tStartedTick);
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d,m_iStreamHandle:%ld,iDataType=%d,iLen=%u] STREAM_HEAD or STREAM_DATA recevied!",
             m_stLogInfo.Handle(), StreamHandle(), dataType, length);
}

void CTackStreamFromKLS::PassDistributionValue(int dataType, const std::uint8_t* data)
{
    int milliseconds = 0;
    if (data != nullptr)
    {
        std::memcpy(&milliseconds, data, sizeof milliseconds);
    }
    if (milliseconds < 0 || milliseconds > kMaxDistributionMs)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[iHandle=%d,m_iStreamHandle:%ld,iDataType=%d,nMillisecond=%d] param error.", m_stLogInfo.Handle(),
                 StreamHandle(), dataType, milliseconds);
        milliseconds = kDefaultDistributionMs;
    }
    // The value takes the place of the length, so no pointer goes with it that could be read that far.
    PassBlock(dataType, nullptr, static_cast<std::uint32_t>(milliseconds));
}

std::int32_t CTackStreamFromKLS::KLSMsgCallBack(std::int32_t session, void* user, std::int32_t code, const void* param1,
                                                const void* param2, const void* /*param3*/, const void* /*param4*/)
{
    const Pass<CTackStreamFromKLS> source(user);
    if (!source || param1 == nullptr)
    {
        return 0;
    }

    const auto* const text = static_cast<const char*>(param1);
    switch (code)
    {
    case KLS_MSGNOTIFY_LINK_INFO:
    case KLS_MSGNOTIFY_LQM_DATA:
    case KLS_MSGNOTIFY_LQM_CONF:
    case KLS_MSGNOTIFY_QUALITY_CONF:
        LOG_DEBUG(source->m_stLogInfo, "[iHandle=%d, m_iStreamHandle:%d, ErrCode=%d] KLSMsgCallBack is called!",
                  source->m_stLogInfo.Handle(), session, code);
        source->PassMessage(KlsTextMessage(code, text));
        return 0;
    case KLS_ERR_VKEK_INFO:
        return source->PassStreamKey(text, static_cast<const char*>(param2)) ? 0 : -1;
    case KLS_MSGNOTIFY_PLAY_REFERENCE: // A text, and nothing to a live stream.
        return 0;
    default:
        LogNumberMessage(source->m_stLogInfo, session, code, *static_cast<const int*>(param1));
        source->PassNumberMessage(code, static_cast<const int*>(param1), param2);
        return 0;
    }
}

void CTackStreamFromKLS::PassNumberMessage(int code, const int* value, const void* second)
{
    if (*value == kRepeatedDetailCode && ++m_iDetailCodeCount % kDetailCodeRepeats == 0)
    {
        PassMessage(CodeMessage(*value, *value));
    }

    if (code == KLS_MSGOPT_RECV_MSG_FROM_SERVER && second != nullptr)
    {
        PassMessage(KlsErrorMessage(*value, static_cast<const char*>(second)));
    }
    else if (code == KLS_MSGOPT_RECV_MSG_FROM_SERVER || code == KLS_MSGOPT_SEND_HEARTBEAT_FAIL)
    {
        PassMessage(CodeMessage(*value, *value));
    }
    else if (code == KLS_MSGNOTIFY_ENABLE_INFO)
    {
        const auto* const rate = static_cast<const int*>(second);
        PassMessage(CodeMessage(*value, rate != nullptr ? std::optional(*rate) : std::nullopt));
    }
}

bool CTackStreamFromKLS::PassStreamKey(const char* version, const char* key)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d,m_iStreamHandle:%ld]KLSMsgCallBack is KLS_ERR_VKEK_INFO!%s",
             m_stLogInfo.Handle(), StreamHandle(), key != nullptr ? "" : ", keyversion==NULL or key==NULL");
    if (key != nullptr)
    {
        PassMessage(KlsKeyMessage(version, key));
    }
    return key != nullptr;
}

} // namespace PreviewLogical
