#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Base/Trace.h"
#include "Base/VpConfig.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlayerCore/SdkRegistry.h"
#include "Runtime/Clock.h"
#include "StreamLive/RealStreamWrapper.h"
#include "quorvid/live.h"

namespace QuorvidPluginManager
{
namespace
{

using Base::BoundedText;
using Base::HasLength;
using Base::JsonInt;

constexpr std::chrono::seconds kWindowWait{5};
constexpr int kKwomoDefaultTimeOut = 10;
constexpr int kDeviceMulticastProtocol = 2;

int CheckModeAndUrl(const QVRealStreamParam& request)
{
    switch (request.eStreamMode)
    {
    case QV_MODE_DEVICE:
    case QV_MODE_ZERO_CHANNEL:
        return QV_OK;
    case QV_MODE_DAHUA:
        return request.pUrl != nullptr ? QV_OK : QV_ERR_PARAMS;
    case QV_MODE_KLS:
    case QV_MODE_KLS_UNCHANGED:
    case QV_MODE_RIVLET:
        return HasLength(request.pUrl, request.iUrlLen) && request.iUrlLen > 0 ? QV_OK : QV_ERR_PARAMS;
    case QV_MODE_HTTP:
        return HasLength(request.pUrl, request.iUrlLen) ? QV_ERR_UNSUPPORTED : QV_ERR_PARAMS;
    default:
        return QV_ERR_UNSUPPORTED;
    }
}

RealStreamParam ChannelSource(RealStreamSrc kind, const QVRealStreamParam& request)
{
    return {.enumSrc = kind,
            .userID = request.LoginID,
            .noChannel = static_cast<int>(request.noChannel),
            .enumStreamType = request.enumStreamType,
            .enumProtocolType = request.enumProtocolType,
            .strUrl = kind == RealStreamSrc::Dahua ? request.pUrl : ""};
}

/// A text that cannot be read names no login, and the connect says so.
RealStreamParam DeviceMulticastSource(const char* json, int timeOut)
{
    RealStreamParam source;
    if (const std::optional<Json::Value> root = Base::ParseJson(json); root && root->isObject())
    {
        const Json::Value& device = Base::JsonMember(*root, "ZvxSDKmulticast");
        source.userID = JsonInt(device, "userID").value_or(source.userID);
        source.noChannel = JsonInt(device, "noChannel").value_or(source.noChannel);
        source.enumStreamType = JsonInt(device, "enumStreamType").value_or(source.enumStreamType);
        source.enumProtocolType = kDeviceMulticastProtocol;
        source.iTimeOut = timeOut;
    }
    return source;
}

} // namespace

/// What sets one live start apart from the others. What it does not give stays as the last start left it.
struct CPlayerManager::LiveStart
{
    int streamMode;
    DecodeStreamMode decoderMode;
    QVWindow window;
    RealStreamParam source;
    bool clearDecoderBuffer = false;
    std::optional<bool> smallEagleEye;
    std::optional<std::string> secretKey;
};

int CPlayerManager::PlayVideo(const QVRealStreamParam& request)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,IsSmallEagleEyeAbility=%d] PlayVideo is called!", Handle(),
             request.IsSmallEagleEyeAbility);
    const int refusal = IsLive() ? CheckModeAndUrl(request) : QV_ERR_PARAMS;
    if (refusal == QV_ERR_UNSUPPORTED)
    {
        LOG_WARN(m_stLogInfo, refusal,
                 "[ihandle=%d,eStreamMode=%d] PlayVideo stuQVRealStreamParam.eStreamMode is UnSpport!", Handle(),
                 request.eStreamMode);
        return refusal;
    }
    if (refusal != QV_OK)
    {
        LOG_WARN(m_stLogInfo, refusal, "[ihandle=%d,play_type=%d,eStreamMode=%d,iUrlLen=%d] PlayVideo is Fails!",
                 Handle(), play_type, request.eStreamMode, request.iUrlLen);
        return refusal;
    }
    return StartLive({.streamMode = request.eStreamMode,
                      .decoderMode = static_cast<DecodeStreamMode>(request.eStreamMode),
                      .window = request.hHandle,
                      .source = SourceOfRequest(request),
                      .clearDecoderBuffer = true,
                      .smallEagleEye = request.IsSmallEagleEyeAbility != 0,
                      .secretKey = BoundedText(request.szSecretKey)});
}

RealStreamParam CPlayerManager::SourceOfRequest(const QVRealStreamParam& request) const
{
    const auto server = [&](RealStreamSrc kind, std::string url) {
        return ServerSource(kind, std::move(url), BoundedText(request.szDeviceUserName),
                            BoundedText(request.szExtraText));
    };
    switch (request.eStreamMode)
    {
    case QV_MODE_KLS:
        return server(RealStreamSrc::Kls, WithQueryFlags(request.pUrl));
    case QV_MODE_KLS_UNCHANGED:
        return server(RealStreamSrc::Kls, request.pUrl);
    case QV_MODE_RIVLET:
        return server(RealStreamSrc::Rivlet, request.pUrl);
    case QV_MODE_DAHUA:
        return ChannelSource(RealStreamSrc::Dahua, request);
    case QV_MODE_ZERO_CHANNEL:
        return ChannelSource(RealStreamSrc::DeviceZeroChannel, request);
    default:
        return ChannelSource(RealStreamSrc::Device, request);
    }
}

int CPlayerManager::PlayVideoByPXG(const QVPxgRealStreamParam& request)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] QV_StartRealPlayByPxg is called.", Handle());
    if (!IsLive() || request.hHandle == 0)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[ihandle=%d,play_type=%d,stuQVRealStreamParam.hHandle=%u] QV_StartRealPlayByPxg is Fails!", Handle(),
                 play_type, static_cast<unsigned>(request.hHandle));
        return QV_ERR_PARAMS;
    }
    if (!HasLength(request.pUrl, request.iUrlLen) || request.iUrlLen == 0)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[ihandle=%d,iUrlLen=%d] QV_StartRealPlayByPXG is Fails,pUrl is NULL or iUrlLen is 0!", Handle(),
                 request.iUrlLen);
        return QV_ERR_PARAMS;
    }
    RealStreamParam source = ServerSource(RealStreamSrc::Kls, WithQueryFlags(request.pUrl),
                                          BoundedText(request.szDeviceUserName), BoundedText(request.szExtraText));
    source.strLocalIP = BoundedText(request.strLocalIP);
    return StartLive({.streamMode = QV_MODE_KLS,
                      .decoderMode = DecodeStreamMode::Kls,
                      .window = request.hHandle,
                      .source = std::move(source),
                      .clearDecoderBuffer = true,
                      .smallEagleEye = request.IsSmallEagleEyeAbility != 0,
                      .secretKey = BoundedText(request.szSecretKey)});
}

int CPlayerManager::PlayVideoByMQC(QVWindow window, const char* json, int length)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] PlayVideoByMQC is called.", Handle());
    const std::optional<Json::Value> root = Base::ParseJson(BoundedText(json, length));
    if (!IsLive() || window == 0 || !root || !root->isObject())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d,play_type=%d] PlayVideoByMQC param error", Handle(),
                 play_type);
        return QV_ERR_PARAMS;
    }
    const int protocol = JsonInt(*root, "iProtocol").value_or(0);
    if (protocol != 0 && protocol != 1)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d,iProtocol=%d] PlayVideoByMQC param error", Handle(),
                 protocol);
        return QV_ERR_UNSUPPORTED;
    }
    return StartLive({.streamMode = QV_MODE_MQC,
                      .decoderMode = DecodeStreamMode::Mqc,
                      .window = window,
                      .source = {.enumSrc = RealStreamSrc::Mqc,
                                 .strUrl = Base::JsonText(*root, "sUrl").value_or(""),
                                 .iSubType = protocol}});
}

int CPlayerManager::PlayVideoByKwomo(const QVKwomoRealStreamParam& request)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] QV_StartRealPlayKwomo start!", Handle());
    if (!IsKwomoStarted())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_INITIALISED, "[ihandle=%d] UnCall InitEnv_Kwomo!", Handle());
        return QV_ERR_NOT_INITIALISED;
    }
    if (!IsLive() || request.hHandle == 0)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[ihandle=%d,play_type=%d] PlayVideoByKwomo is Fails!isPreview != 0 || hHandle == NULL!", Handle(),
                 play_type);
        return QV_ERR_PARAMS;
    }
    const int timeOut = stream_timeout;
    const std::string safeKey = BoundedText(request.szSafeKey);
    return StartLive({.streamMode = QV_MODE_KWOMO,
                      .decoderMode = DecodeStreamMode::KwomoOrRivlet,
                      .window = request.hHandle,
                      .source = {.enumSrc = RealStreamSrc::Kwomo,
                                 .iTimeOut = timeOut > 0 ? timeOut : kKwomoDefaultTimeOut,
                                 .stKwomoInfo = {BoundedText(request.szDevSerial), request.iChannelNo, safeKey,
                                                 request.iVideoLevel}},
                      .secretKey = safeKey});
}

int CPlayerManager::PlayVideoByMultiCast(QVWindow window, int type, const char* json)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,iMuticastType=%d,json=%s] QV_StartRealPlayMuticast start!", Handle(), type,
             json);
    if (!IsLive() || window == 0)
    {
        LOG_WARN(
            m_stLogInfo, QV_ERR_PARAMS,
            "[ihandle=%d,play_type=%d,hHandle=%d] PlayVideoByMultiCast isPreview != 0 || muticast_stream_json == NULL!",
            Handle(), play_type, static_cast<int>(window));
        return QV_ERR_PARAMS;
    }
    if (type == QV_MULTICAST_BY_DEVICE)
    {
        return StartLive({.streamMode = QV_MODE_MULTICAST,
                          .decoderMode = DecodeStreamMode::Device,
                          .window = window,
                          .source = DeviceMulticastSource(json, stream_timeout)});
    }
    return StartLive({.streamMode = QV_MODE_MULTICAST,
                      .decoderMode = DecodeStreamMode::MultiCast,
                      .window = window,
                      .source = {.enumSrc = RealStreamSrc::MultiCast, .strMultiCastJson = json, .iSubType = type}});
}

int CPlayerManager::StartLive(LiveStart start)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (const int result = InitEnvDLL(start.streamMode); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "InitEnvDLL falied stuQVRealStreamParam.eStreamMode:%d,iRet:%d", start.streamMode,
                 result);
        return result;
    }
    MakeTraceLogTag();
    m_thWaitPlayHandle.Cancel();
    if (stream_play_status)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] stream_play_status is true, StopPlayStream is called!", Handle());
        StopPlayStream();
    }
    PlayBeforSet("");
    NoteLiveStart(start);

    if (start.streamMode == QV_MODE_DEVICE)
    {
        start.source.iReconnectMode = m_iReconnectMode.exchange(0);
    }
    OpenLiveSource(std::move(start.source));
    if (start.window == 0)
    {
        // Without a thread, a stream that gets no window is not stopped.
        static_cast<void>(m_thWaitPlayHandle.Start([this](const CCancelToken& token) { WaitPlayHandleThread(token); }));
    }
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d,eStreamMode=%d] PlayVideo end!", Handle(), start.streamMode);
    return QV_OK;
}

void CPlayerManager::NoteLiveStart(const LiveStart& start)
{
    m_bSetAVKey = false;
    m_bIsFinishFirstSend = false;
    m_dwStartTick = XRT_GetTimeTick();
    m_bPlayHandleSet = false;
    m_bIsDecode = true;
    stream_play_status = true;
    m_StreamMode = start.streamMode;
    playctrl_param_object.Update([&start](PlayCtrlParam& param) {
        param.m_hPlayWnd = start.window;
        param.m_bIsPreview = true;
        param.bResverPlay = false;
        param.streamMode = start.decoderMode;
        param.IsClearDecoderBuffer = start.clearDecoderBuffer;
        param.IsSmallEagleEyeAbility = start.smallEagleEye.value_or(param.IsSmallEagleEyeAbility);
        param.m_strSecretKey = start.secretKey.value_or(param.m_strSecretKey);
    });
}

void CPlayerManager::OpenLiveSource(RealStreamParam source)
{
    source.stLogInfo = m_stLogInfo;
    source.iTraceId = Base::Trace::Current();
    // The observer is told how the connect went. A start that is ignored while a stream is held is told nothing.
    static_cast<void>(m_pRealStream->StartTakeStream(*this, source));
}

RealStreamParam CPlayerManager::ServerSource(RealStreamSrc kind, std::string url, std::string user,
                                             std::string password) const
{
    return {.enumSrc = kind,
            .szDeviceUserName = std::move(user),
            .szDevicePassword = std::move(password),
            .token_value = token_value.Load(),
            .strUrl = std::move(url),
            .iTimeOut = stream_timeout,
            .strWaterConfig = kind == RealStreamSrc::Kls ? m_strWaterConfig.Load() : ""};
}

std::string CPlayerManager::WithQueryFlags(std::string url) const
{
    const auto add = [&url](const char* flag) {
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += flag;
    };
    const bool analysesQuality = CVpConfig::m_iIsqualityAnalys == 1;
    if (analysesQuality || CVpConfig::m_iIsOpenLQM == 1 || m_lqmCallBack.Load().function != nullptr)
    {
        add("lqmSwitch=on");
    }
    if (analysesQuality)
    {
        add("playQuality=1");
    }
    add("firstScreen=1");
    return url;
}

void CPlayerManager::WaitPlayHandleThread(const CCancelToken& token)
{
    if (!token.Sleep(kWindowWait))
    {
        return;
    }
    // A start or a stop cancels the wait under this lock, so the stream that is stopped here is never a later one.
    const CControlScope control(m_control);
    if (!control)
    {
        return; // This thread runs in no callback, so it is never refused.
    }
    if (!token.IsCancelled() && !m_bPlayHandleSet)
    {
        // No host waits for this stop's answer.
        static_cast<void>(StopStream());
    }
}

int CPlayerManager::StartPlayHandle(QVWindow window)
{
    if (!m_bPlay)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] StartPlayHandle is Fails!, bPlay Status False.",
                 Handle());
        return QV_ERR_NOT_PLAYING;
    }
    if (PlaysFile())
    {
        return QV_ERR_UNSUPPORTED;
    }
    const int result = GetPlayCtrl().StartPlayHandle(window);
    m_bPlayHandleSet = true;
    if (result == QV_OK)
    {
        playctrl_param_object.Set(&PlayCtrlParam::m_hPlayWnd, window);
        m_hStartedWnd = window;
    }
    return result;
}

int CPlayerManager::StopPlayVideo()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] StopPlayVideo called!", Handle());
    if (!IsLive())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
                 "[ihandle=%d,device_type=%d]  StopPlay of playctrl is Failed, PlayType is Wrong!", Handle(),
                 GetDeviceType());
        return QV_ERR_UNSUPPORTED;
    }
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    m_thWaitPlayHandle.Cancel();

    // Release input that is blocked in the decoder first: the source's stop waits for it.
    SetThrowErrStreamFlag(FRAMIX::kThrowInput);
    ChangeSeek(SeekEventKind::StreamEnds);
    stream_play_status = false;
    m_bIsDecode = false;
    MarkDecoderStopped();
    m_pRealStream->StopTakeStream(*this);

    // From here on no block is on its way. The last one may have been a head that started the decoder.
    MarkDecoderStopped();
    m_thCheckVkeyBuffer.Join();
    CloseTransSession();
    CloseStreamDump();
    EndClipsOfStream();
    if (playFile_status == PlayFileStatus::InstantReplay)
    {
        EndFilePlay();
    }
    ClearInstantBuffer();
    EndLinkReports();
    const int result = StopPlay(QV_PLAY_LIVE, device_type, true);
    EndTrace();
    LOG_INFO(m_stLogInfo, "[ihandle=%d,device_type=%d] StopPlayVideo  Success!", Handle(), GetDeviceType());
    return result;
}

} // namespace QuorvidPluginManager
