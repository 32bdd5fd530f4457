// The starts whose request names its source by a stream mode.

#include "Base/StringUtil.h"
#include "Base/TimeUtil.h"
#include "BufferPool/MemBufPool.h"
#include "Common/RealStreamParam.h"
#include "PlayerCore/PlayerManager.h"
#include "PlayerCore/SdkRegistry.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using Base::BoundedText;
using PlaybackLogical::CTakeStream;

enum class Url
{
    Unused,
    Needed,
    NeededWithLength, ///< iUrlLen must be its length.
};

struct SourceRow
{
    int streamMode;
    DecodeStreamMode decoderMode;
    Url url;
    std::optional<bool> optimised;                              ///< Where it is open, the server tells.
    bool (CTakeStream::*starter)(const DeviceTakeStreamParam&); ///< Null for a KLS server.
};

constexpr SourceRow kSources[] = {
    {QV_MODE_DEVICE, DecodeStreamMode::Device, Url::Unused, false, &CTakeStream::TakeStreamFromNetSDKByTime},
    {QV_MODE_DEVICE_URL, DecodeStreamMode::Device, Url::Needed, false, &CTakeStream::TakeStreamFromNetSDKUrl},
    {QV_MODE_HTTP, DecodeStreamMode::HttpOrCloud, Url::NeededWithLength, false, &CTakeStream::TakeStreamFromHttpByTime},
    {QV_MODE_RIVLET, DecodeStreamMode::KwomoOrRivlet, Url::NeededWithLength, false,
     &CTakeStream::TakeStreamFromDrovByTime},
    {QV_MODE_DAHUA, DecodeStreamMode::Dahua, Url::Needed, false, &CTakeStream::TakeStreamFromDahuaSDKByTime},
    {QV_MODE_KLS, DecodeStreamMode::Kls, Url::NeededWithLength, std::nullopt, nullptr},
    {QV_MODE_NO_DECODE, DecodeStreamMode::Kls, Url::Needed, std::nullopt, nullptr},
    {QV_MODE_KLS_MARKED, DecodeStreamMode::Kls, Url::Needed, true, nullptr},
    {QV_MODE_KLS_SESSION, DecodeStreamMode::Kls, Url::Needed, std::nullopt, nullptr},
    {QV_MODE_KLS_SESSION_MARKED, DecodeStreamMode::Kls, Url::Needed, true, nullptr},
};

const SourceRow* FindSource(int streamMode)
{
    const SourceRow* row = std::ranges::find(kSources, streamMode, &SourceRow::streamMode);
    return row != std::end(kSources) ? row : nullptr;
}

/// As much of a host's URL as its length says. One that is negative or too large ends at the terminator.
std::string UrlWithin(const char* url, int length)
{
    return length < 0 ? Base::TextOrEmpty(url) : BoundedText(url, static_cast<size_t>(length));
}

int CheckRequest(const QVBackStreamParam& request)
{
    const SourceRow* source = FindSource(request.eStreamMode);
    if (request.eMethod != 0 || request.eStreamMode < 0 || request.eStreamMode > QV_MODE_KLS_SESSION_MARKED)
    {
        return QV_ERR_PARAMS;
    }
    if (source == nullptr)
    {
        return QV_ERR_UNSUPPORTED;
    }
    switch (source->url)
    {
    case Url::Unused:
        return QV_OK;
    case Url::Needed:
        return *Base::TextOrEmpty(request.pUrl) != '\0' ? QV_OK : QV_ERR_PARAMS;
    case Url::NeededWithLength:
        return request.iUrlLen > 0 && Base::HasLength(request.pUrl, request.iUrlLen) ? QV_OK : QV_ERR_PARAMS;
    }
    return QV_ERR_PARAMS;
}

int CheckRequest(const QVStreamParam& request, bool live)
{
    switch (request.eStreamMode)
    {
    case QV_MODE_DEVICE:
        return QV_OK;
    case QV_MODE_DAHUA:
        return *Base::TextOrEmpty(request.pUrl) != '\0' ? QV_OK : QV_ERR_PARAMS;
    case QV_MODE_DEVICE_URL:
        return live ? QV_ERR_UNSUPPORTED : *Base::TextOrEmpty(request.pUrl) != '\0' ? QV_OK : QV_ERR_PARAMS;
    case QV_MODE_HTTP:
    case QV_MODE_KLS:
    case QV_MODE_RIVLET:
        if (live && request.eStreamMode == QV_MODE_HTTP)
        {
            return QV_ERR_UNSUPPORTED;
        }
        return UrlWithin(request.pUrl, request.iUrlLen).empty() ? QV_ERR_PARAMS : QV_OK;
    default:
        return QV_ERR_UNSUPPORTED;
    }
}

template <typename Request>
void CopyLoginAndTimes(const Request& request, QVBackStreamParam& general)
{
    std::ranges::copy(request.szDeviceUserName, general.szDeviceUserName);
    std::ranges::copy(request.szExtraText, general.szExtraText);
    std::ranges::copy(request.pBeginTime, general.pBeginTime);
    std::ranges::copy(request.pEndTime, general.pEndTime);
}

/// The same request, as a playback's.
QVBackStreamParam ToBackStreamParam(const QVStreamParam& request)
{
    QVBackStreamParam general{.pUrl = request.pUrl,
                              .iUrlLen = request.iUrlLen,
                              .eMethod = request.eMethod,
                              .iFileSize = request.iFileSize,
                              .LoginID = request.LoginID,
                              .noChannel = request.noChannel,
                              .enumStreamType = request.enumStreamType,
                              .enumProtocolType = request.enumProtocolType,
                              .stBeginTime = request.stBeginTime,
                              .stEndTime = request.stEndTime,
                              .eStreamMode = request.eStreamMode,
                              .bReverse = request.bReverse};
    CopyLoginAndTimes(request, general);
    if (request.eStreamMode == QV_MODE_DEVICE)
    {
        // Here the device's name for the stream comes in the URL's place.
        UrlWithin(request.pUrl, request.iUrlLen).copy(reinterpret_cast<char*>(general.byID), sizeof general.byID);
    }
    else
    {
        std::ranges::copy(request.byID, general.byID);
    }
    return general;
}

QVBackStreamParam ToBackStreamParam(const QVPlayBackParam& request)
{
    QVBackStreamParam general{.hHandle = request.hHandle,
                              .pUrl = request.pUrl,
                              .iUrlLen = request.iUrlLen,
                              .stBeginTime = request.stBeginTime,
                              .stEndTime = request.stEndTime,
                              .eStreamMode = request.eStreamMode,
                              .bReverse = request.bReverse,
                              .IsSmallEagleEyeAbility = request.IsSmallEagleEyeAbility,
                              .IsClearDecoderBuffer = request.IsClearDecoderBuffer,
                              .IsCheckDecoderFinish = request.IsCheckDecoderFinish};
    CopyLoginAndTimes(request, general);
    std::ranges::copy(request.szSecretKey, general.szSecretKey);
    return general;
}

} // namespace

RecordedStart DescribeStart(const char* name, const QVBackStreamParam& request)
{
    const SourceRow* source = FindSource(request.eStreamMode);
    return {.name = name,
            .streamMode = request.eStreamMode,
            .decoderMode = source->decoderMode,
            .url = source->url == Url::NeededWithLength ? UrlWithin(request.pUrl, request.iUrlLen)
                                                        : Base::TextOrEmpty(request.pUrl),
            .beginTime = BoundedText(request.pBeginTime),
            .endTime = BoundedText(request.pEndTime),
            .stBeginTime = request.stBeginTime,
            .stEndTime = request.stEndTime,
            .reverse = request.bReverse != 0,
            .window = request.hHandle,
            .clearDecoderBuffer = request.IsClearDecoderBuffer != 0,
            .smallEagleEye = request.IsSmallEagleEyeAbility != 0,
            .secretKey = BoundedText(request.szSecretKey),
            .decode = request.eStreamMode != QV_MODE_NO_DECODE};
}

int CPlayerManager::PlayBackEx(bool external, const QVBackStreamParam& request, const StreamOperateParam& operate)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (external)
    {
        MakeTraceLogTag();
    }
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, bExternal=%d, IsClearDecoderBuffer=%d, bReverse=%d, eStreamMode=%d] PlayBackEx is called.",
             Handle(), external, request.IsClearDecoderBuffer, request.bReverse, request.eStreamMode);
    if (const int refusal = RefusePlayBackEx(request); refusal != QV_OK)
    {
        return refusal;
    }

    RecordedStart start = DescribeStart("PlayBackEx", request);
    start.bExternal = external;
    start.operate = operate;
    if (!PrepareRecorded(start))
    {
        return QV_OK;
    }
    if (external)
    {
        SavePlayParam(request);
    }
    m_bOptimize_mode = FindSource(start.streamMode)->optimised.value_or(m_bOptimize_mode);
    if (IsKlsMode(start.streamMode))
    {
        m_iProtocolType = TransportOf(UrlWithin(request.pUrl, request.iUrlLen));
    }
    else if (start.streamMode == QV_MODE_DEVICE || start.streamMode == QV_MODE_DAHUA)
    {
        m_iProtocolType = request.enumProtocolType;
    }
    OpenSourceByMode(start, request);
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d] QV_StartPlayBackEx end!", Handle());
    return QV_OK;
}

int CPlayerManager::RefusePlayBackEx(const QVBackStreamParam& request)
{
    const int refusal = IsLive() ? QV_ERR_PARAMS : CheckRequest(request);
    if (refusal == QV_ERR_UNSUPPORTED)
    {
        LOG_WARN(m_stLogInfo, refusal, "[ihandle = %d] PlayBack is UnSpport Opt!", Handle());
        return refusal;
    }
    if (refusal != QV_OK)
    {
        LOG_WARN(m_stLogInfo, refusal,
                 "[ihandle=%d, eStreamMode=%d, play_type=%d, eMethod=%d] PlayBackEx is Fails! Params error!", Handle(),
                 request.eStreamMode, play_type, request.eMethod);
        return refusal;
    }
    if (const int result = InitEnvDLL(request.eStreamMode); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "InitEnvDLL falied stuQVBackStreamParam.eStreamMode:%d,iRet:%d",
                 request.eStreamMode, result);
        return result;
    }
    return request.bReverse != 0 ? RefuseReverseSource("PlayBackEx", request.eStreamMode) : QV_OK;
}

int CPlayerManager::PlayBack(const QVPlayBackParam& request)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    MakeTraceLogTag();
    LOG_INFO(m_stLogInfo, "[ihandle=%d,IsSmallEagleEyeAbility=%d,bResverPlay=%d] PlayBack is called.", Handle(),
             request.IsSmallEagleEyeAbility, request.bReverse);
    if (const int refusal = RefusePlayBack(request); refusal != QV_OK)
    {
        return refusal;
    }

    const QVBackStreamParam general = ToBackStreamParam(request);
    RecordedStart start = DescribeStart("PlayBack", general);
    start.continuation = Continuation::None;
    PrepareRecorded(start);
    SavePlayParam(general);
    m_iReverseAbility = -1;
    m_bOptimize_mode = false;
    if (start.decode)
    {
        m_iProtocolType = TransportOf(start.url);
    }
    if (start.beginTime.empty() || start.endTime.empty())
    {
        // Unlike PlayBackEx, this start hides the pictures before its time also when that is a QVTime.
        const int64_t begin = Base::TimeUtil::DVRTime2TimeT(start.stBeginTime);
        const int64_t end = Base::TimeUtil::DVRTime2TimeT(start.stEndTime);
        m_taken.SetStart(std::max<int64_t>({begin, start.reverse ? end : 0, 0}));
    }
    OpenSourceByMode(start, general);
    LOG_INFO(m_stLogInfo, "[ihandle=%d QV_StartPlayBack end!", Handle());
    return QV_OK;
}

int CPlayerManager::RefusePlayBack(const QVPlayBackParam& request)
{
    if (IsLive())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d] PlayBack param error.", Handle());
        return QV_ERR_UNSUPPORTED;
    }
    if (const int refusal = request.bReverse != 0 ? RefuseReverse("PlayBack", QV_MODE_KLS) : QV_OK; refusal != QV_OK)
    {
        return refusal;
    }
    if (request.eStreamMode != QV_MODE_KLS && request.eStreamMode != QV_MODE_NO_DECODE)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle = %d] PlayBack is UnSpport Opt!", Handle());
        return QV_ERR_UNSUPPORTED;
    }
    if (request.eStreamMode == QV_MODE_KLS && request.hHandle == 0)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d,eStreamMode=%d] hHandle == NULL", Handle(),
                 request.eStreamMode);
        return QV_ERR_PARAMS;
    }
    return QV_OK;
}

// How the start went is told later, by the source.
void CPlayerManager::OpenSourceByMode(const RecordedStart& start, const QVBackStreamParam& request)
{
    const std::string user = BoundedText(request.szDeviceUserName);
    const std::string password = BoundedText(request.szExtraText);
    const auto starter = FindSource(start.streamMode)->starter;
    if (starter == nullptr)
    {
        // The source's callback tells the player how the start went, also when it failed.
        static_cast<void>(m_pTakeStream->TakeStreamFromKLSByTime(KlsSourceParam(start, user, password)));
        return;
    }

    DeviceTakeStreamParam param = DeviceSourceParam(start, user, password);
    param.noChannel = static_cast<int>(request.noChannel);
    param.enumStreamType = request.enumStreamType;
    param.enumProtocolType = request.enumProtocolType;
    std::ranges::copy(request.byID, param.byID.begin());
    // A Dahua source would log this out when it stops. It plays with the login in its URL.
    param.userID = start.streamMode == QV_MODE_DAHUA && !start.streamOnly ? -1 : request.LoginID;
    if (start.streamMode == QV_MODE_DEVICE && request.bEnablePlayConvert != 0)
    {
        param.bEnablePlayConvert = true;
        param.byResolution = request.byResolution;
        param.dwVideoBitrate = static_cast<int>(request.dwVideoBitrate);
        param.dwVideoFrameRate = static_cast<int>(request.dwVideoFrameRate);
    }
    if (start.streamMode == QV_MODE_RIVLET && start.streamOnly)
    {
        param.enumMode = TakeMode::Download;
    }
    if (start.streamMode == QV_MODE_HTTP)
    {
        if (start.bExternal)
        {
            m_strStartAuthorization = m_strHttpAuthorization.Exchange({});
        }
        param.eMethod = request.eMethod;
        param.iFileSize = request.iFileSize;
        param.strDateAuthorization = m_strStartAuthorization;
        LOG_INFO(m_stLogInfo, "[ihandle=%d] Http PlayBack Params: url=%s,iFileSize=%d", Handle(), start.url.c_str(),
                 request.iFileSize);
    }
    (*m_pTakeStream.*starter)(param);
}

int CPlayerManager::StartStream(const QVStreamParam& request)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    MakeTraceLogTag();
    LOG_INFO(m_stLogInfo, "[ihandle=%d] StartStream is called.", Handle());
    if (const int refusal = RefuseStartStream(request); refusal != QV_OK)
    {
        return refusal;
    }

    if (IsLive())
    {
        m_thWaitPlayHandle.Cancel();
    }
    else
    {
        CloseRunningSource(true);
        m_memBufPool->SetFluidControl(false);
        ForgetSavedRequest();
    }
    PlayBeforSet(BoundedText(request.pBeginTime));
    bIsStartStream = true;
    m_iFluidMode = kNoFluidControl;
    m_bIsDecode = false;
    m_bSetAVKey = false;
    m_StreamMode = request.eStreamMode;
    stream_play_status = true;
    IsLive() ? OpenLiveStream(request) : OpenRecordedStream(request);
    return QV_OK;
}

int CPlayerManager::RefuseStartStream(const QVStreamParam& request)
{
    if (const int refusal = CheckRequest(request, IsLive()); refusal != QV_OK)
    {
        LOG_WARN(m_stLogInfo, refusal, "[ihandle=%d,eStreamMode=%d,iUrlLen=%d,play_type=%d] StartStream %s!", Handle(),
                 request.eStreamMode, request.iUrlLen, play_type,
                 refusal == QV_ERR_PARAMS ? "is Fails, pUrl == NULL || iUrlLen == 0"
                                          : "stuQVRealStreamParam.eStreamMode is UnSpport");
        return refusal;
    }
    if (const int result = InitEnvDLL(request.eStreamMode); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "InitEnvDLL falied stuQVStreamParam.eStreamMode:%d,iRet:%d", request.eStreamMode,
                 result);
        return result;
    }
    return request.bReverse != 0 && IsDownloadMode(request.eStreamMode)
               ? RefuseReverseSource("StartStream", request.eStreamMode)
               : QV_OK;
}

void CPlayerManager::OpenLiveStream(const QVStreamParam& request)
{
    if (request.eStreamMode == QV_MODE_KLS || request.eStreamMode == QV_MODE_RIVLET)
    {
        OpenLiveSource(ServerSource(request.eStreamMode == QV_MODE_KLS ? RealStreamSrc::Kls : RealStreamSrc::Rivlet,
                                    UrlWithin(request.pUrl, request.iUrlLen), BoundedText(request.szDeviceUserName),
                                    BoundedText(request.szExtraText)));
        return;
    }
    const bool isDahua = request.eStreamMode == QV_MODE_DAHUA;
    OpenLiveSource({.enumSrc = isDahua ? RealStreamSrc::Dahua : RealStreamSrc::Device,
                    .userID = request.LoginID,
                    .noChannel = static_cast<int>(request.noChannel),
                    .enumStreamType = request.enumStreamType,
                    .enumProtocolType = request.enumProtocolType,
                    .strUrl = isDahua ? request.pUrl : ""});
}

void CPlayerManager::OpenRecordedStream(const QVStreamParam& request)
{
    const QVBackStreamParam general = ToBackStreamParam(request);
    RecordedStart start = DescribeStart("StartStream", general);
    start.streamOnly = true;
    start.streamId = m_taken.Id();

    playctrl_param_object.Set(&PlayCtrlParam::streamMode, start.decoderMode);
    m_hold.Change({.kind = ModeEventKind::SourceTurned, .reverse = start.reverse});
    m_bOptimize_mode = false;
    OpenSourceByMode(start, general);
}

} // namespace QuorvidPluginManager
