// The starts of a gateway's, an MQC server's and Kwomo's recordings. All three play forward.

#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"
#include "Common/KwomoSession.h"
#include "PlayerCore/PlayerManager.h"
#include "PlayerCore/SdkRegistry.h"
#include "Runtime/BoundedCopy.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"

#include <cinttypes>

namespace QuorvidPluginManager
{
namespace
{

using Base::BoundedText;

/// A gateway's request cannot name a zone.
std::string GatewayTimeText(const QVTime& time)
{
    return Base::Format("%04u-%02u-%02uT%02u:%02u:%02u.000+08:00", time.dwYear, time.dwMonth, time.dwDay, time.dwHour,
                        time.dwMinutes, time.dwSeconds);
}

/// A gateway's stream is played, and taken again, as a KLS server's.
QVBackStreamParam AsKlsRequest(const QVPxgBackStreamParam& request)
{
    QVBackStreamParam general{.hHandle = request.hHandle,
                              .pUrl = request.pUrl,
                              .iUrlLen = request.iUrlLen,
                              .stBeginTime = request.stBeginTime,
                              .stEndTime = request.stEndTime,
                              .eStreamMode = QV_MODE_KLS,
                              .IsSmallEagleEyeAbility = request.IsSmallEagleEyeAbility,
                              .IsClearDecoderBuffer = request.IsClearDecoderBuffer,
                              .IsCheckDecoderFinish = request.IsCheckDecoderFinish};
    // A time text always fits the field.
    static_cast<void>(XRT_Strcpy_s(general.pBeginTime, GatewayTimeText(request.stBeginTime)));
    static_cast<void>(XRT_Strcpy_s(general.pEndTime, GatewayTimeText(request.stEndTime)));
    std::ranges::copy(request.szSecretKey, general.szSecretKey);
    return general;
}

} // namespace

int CPlayerManager::PlayBackByPXG(const QVPxgBackStreamParam& request)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    MakeTraceLogTag();
    LOG_INFO(m_stLogInfo, "[ihandle=%d,] PlayBackByPXG is called.", Handle());
    if (IsLive() || request.hHandle == 0 || !Base::HasLength(request.pUrl, request.iUrlLen))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[ihandle=%d,play_type=%d,hHandle=%" PRIu64
                 "] PlayBackByPXG failed,play_type != 1 || hHandle == NULL||pUrl ==NULL!",
                 Handle(), play_type, request.hHandle);
        return QV_ERR_PARAMS;
    }

    const QVBackStreamParam general = AsKlsRequest(request);
    RecordedStart start = DescribeStart("PlayBackByPXG", general);
    start.continuation = Continuation::None;
    PrepareRecorded(start);
    SavePlayParam(general);
    m_iReverseAbility = -1;
    m_bOptimize_mode = false;

    KLSTakeStreamParam source = KlsSourceParam(start, {}, {});
    source.bTokenEnable = true;
    source.strLocalIP = BoundedText(request.strLocalIP);
    // The source's callback tells the player how the start went, also when it failed.
    static_cast<void>(m_pTakeStream->TakeStreamFromKLSByTime(source));
    LOG_INFO(m_stLogInfo, "[ihandle=%d PlayBackByPXG end!", Handle());
    return QV_OK;
}

int CPlayerManager::PlayBackByMQC(QVWindow window, const char* json, int length)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    MakeTraceLogTag();
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d] PlayBackByMQC is called.", Handle());
    if (IsLive() || json == nullptr || length < 1)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d,play_type=%d] PlayBackByMQC param error", Handle(),
                 play_type);
        return QV_ERR_PARAMS;
    }
    if (const int result = InitEnvDLL(QV_MODE_MQC); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] InitEnvDLL falied QVSStreamMode_MQC,iRet:%d", Handle(), result);
        return result;
    }

    RecordedStart start{
        .name = "PlayBackByMQC", .streamMode = QV_MODE_MQC, .decoderMode = DecodeStreamMode::Mqc, .window = window};
    PrepareRecorded(start);
    ForgetSavedRequest();
    m_bOptimize_mode = false;

    // A text that cannot be read leaves the URL empty, which the source reports.
    const Json::Value request =
        Base::ParseJson(Base::BoundedText(json, static_cast<size_t>(length))).value_or(Json::Value());
    MQCTakeStreamParam source;
    FillSourceParam(source, start);
    source.strUrl = Base::JsonText(request, "sUrl").value_or("");
    source.iProtocol = Base::JsonInt(request, "iProtocol").value_or(0);
    // The source's callback tells the player how the start went, also when it failed.
    static_cast<void>(m_pTakeStream->TakeStreamFromMQCByTime(source));
    LOG_INFO(m_stLogInfo, "[ihandle=%d,rtmpUrl=%s,iProtocol=%d] PlayVideoByMQC is called.", Handle(),
             source.strUrl.c_str(), source.iProtocol);
    return QV_OK;
}

int CPlayerManager::PlayBackByKwomo(const KwomoPlayBackParam& request)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    MakeTraceLogTag();
    LOG_INFO(m_stLogInfo, "[ihandle=%d] PlayBackByKwomo is called.", Handle());
    if (request.bReverse != 0 || IsLive())
    {
        const int refusal = request.bReverse != 0 ? QV_ERR_UNSUPPORTED : QV_ERR_PARAMS;
        LOG_WARN(m_stLogInfo, refusal, "[ihandle=%d,play_type=%d,hHandle=%" PRIu64 "] PlayBackByKwomo failed%s",
                 Handle(), play_type, request.hHandle,
                 request.bReverse != 0 ? ". Not support reverseplay."
                                       : ",play_type != 1 || stQVBackStreamParam.hHandle == NULL");
        return refusal;
    }
    if (request.iKwomoPlaybackSearchType > 0)
    {
        m_iKwomoPlaybackSearchType = request.iKwomoPlaybackSearchType;
    }
    OpenKwomoSource(request, std::nullopt);
    return QV_OK;
}

int CPlayerManager::ReopenKwomo(const StreamOperateParam& operate, int64_t position)
{
    KwomoPlayBackParam request = m_kwomoPlayBackParam;
    const TimeRange range = AssemblyTime(false, position);
    // A time text always fits the field.
    static_cast<void>(XRT_Strcpy_s(request.szBeginTime, TimeText(range.begin)));
    static_cast<void>(XRT_Strcpy_s(request.szEndTime, TimeText(range.end)));
    OpenKwomoSource(request, operate);
    return QV_OK;
}

void CPlayerManager::OpenKwomoSource(const KwomoPlayBackParam& request, const std::optional<StreamOperateParam>& reTake)
{
    // A host's start always clears the buffers, whatever its request says.
    RecordedStart start{.name = "PlayBackByKwomo",
                        .bExternal = !reTake,
                        .operate = reTake.value_or(StreamOperateParam()),
                        .streamMode = QV_MODE_KWOMO,
                        .decoderMode = DecodeStreamMode::KwomoOrRivlet,
                        .beginTime = BoundedText(request.szBeginTime),
                        .endTime = BoundedText(request.szEndTime),
                        .window = request.hHandle,
                        .clearDecoderBuffer = !reTake || reTake->bIsClearBuf,
                        .secretKey = BoundedText(request.szSafeKey),
                        .decode = request.hHandle != 0,
                        .streamOnly = request.hHandle == 0};
    PrepareRecorded(start);
    if (start.bExternal)
    {
        SavePlayParam(request);
    }
    m_bOptimize_mode = false;

    KwomoTakeStreamParam source;
    FillSourceParam(source, start);
    source.iChannelNo = request.iChannelNo;
    source.strDevSerial = BoundedText(request.szDevSerial);
    source.strSafeKey = start.secretKey;
    source.strBeginTime = start.beginTime;
    source.strEndTime = start.endTime;
    source.iKwomoPlaybackSearchType = m_kwomoPlayBackParam.iKwomoPlaybackSearchType;
    source.iSpeed = start.taskSpeed;
    source.struRecordInfo = request.stRecordInfo;
    // The source's callback tells the player how the start went, also when it failed.
    static_cast<void>(m_pTakeStream->TakeStreamFromKwomoByTime(source));
}

int CPlayerManager::SetTokenParamsKwomo(const char* token)
{
    if (*Base::TextOrEmpty(token) == '\0')
    {
        return QV_ERR_PARAMS;
    }
    const auto setAccessToken = SdkEntryPoints::Kwomo.LumaSDK_SetAccessToken.Get();
    if (!setAccessToken)
    {
        return QV_ERR_KWOMO_NOT_LOADED;
    }
    if (setAccessToken(token) == 0)
    {
        return QV_OK;
    }
    const KwomoFailure failure = LastKwomoFailure();
    LOG_WARN(m_stLogInfo, "[iHandle=%d,iRealErr=%d,ErrDes=%s] LumaSDK_SetAccessToken is failed!", Handle(),
             failure.code, failure.description);
    return ConvertKwomoError(failure.code);
}

} // namespace QuorvidPluginManager
