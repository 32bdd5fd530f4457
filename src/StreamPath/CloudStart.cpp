// The start and the stop of a recording in cloud storage. Its identifier is a secret, and never reaches the log.

#include "Base/StringUtil.h"
#include "BufferPool/MemBufPool.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "PlayerCore/SdkRegistry.h"
#include "Runtime/BoundedCopy.h"
#include "StreamPath/RecordedStart.h"
#include "StreamPlayback/TakeStream.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using Base::BoundedText;

/// With any other stream mode the identifier is a KLS URL.
bool UsesCloudSdk(const QVBackCloudParam& request)
{
    return request.eStreamMode == 0;
}

/// The identifier without its seek time and the separator before that.
std::string RecordKeyOf(const std::string& identifier)
{
    const size_t seekTime = identifier.find("seekTime");
    return seekTime == std::string::npos ? identifier : identifier.substr(0, std::max<size_t>(seekTime, 1) - 1);
}

bool HasGoodIdentifier(const QVBackCloudParam& request)
{
    return request.iLen > 0 && Base::HasLength(request.cInfoID, request.iLen) &&
           (!UsesCloudSdk(request) || RecordKeyOf(request.cInfoID).size() < kUrlCapacity);
}

QVBackStreamParam AsKlsRequest(const QVBackCloudParam& request)
{
    QVBackStreamParam general{.hHandle = request.hHandle,
                              .pUrl = request.cInfoID,
                              .iUrlLen = request.iLen,
                              .eStreamMode = QV_MODE_KLS,
                              .bReverse = request.bReverse,
                              .IsSmallEagleEyeAbility = request.IsSmallEagleEyeAbility,
                              .IsClearDecoderBuffer = request.IsClearDecoderBuffer,
                              .IsCheckDecoderFinish = request.IsCheckDecoderFinish};
    std::ranges::copy(request.szDeviceUserName, general.szDeviceUserName);
    std::ranges::copy(request.szExtraText, general.szExtraText);
    std::ranges::copy(request.pBeginTime, general.pBeginTime);
    std::ranges::copy(request.pEndTime, general.pEndTime);
    std::ranges::copy(request.szSecretKey, general.szSecretKey);
    return general;
}

RecordedStart DescribeCloudStart(const QVBackCloudParam& request)
{
    RecordedStart start = DescribeStart("StartCloudPlayBack", AsKlsRequest(request));
    start.continuation = Continuation::FromPoolOrDecoder;
    if (UsesCloudSdk(request))
    {
        start.streamMode = QV_MODE_CLOUD;
        start.decoderMode = DecodeStreamMode::HttpOrCloud;
    }
    return start;
}

} // namespace

int CPlayerManager::StartCloudPlayBack(const QVBackCloudParam& request)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    MakeTraceLogTag();
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, iLen=%d, pBeginTime=%s, pEndTime=%s, eStreamMode=%d] StartCloudPlayBack is called.",
             Handle(), request.iLen, BoundedText(request.pBeginTime).c_str(), BoundedText(request.pEndTime).c_str(),
             request.eStreamMode);
    if (const int refusal = RefuseCloudStart(request); refusal != QV_OK)
    {
        return refusal;
    }

    RecordedStart start = DescribeCloudStart(request);
    if (!PrepareRecorded(start))
    {
        return QV_OK;
    }
    if (UsesCloudSdk(request))
    {
        const std::string key = RecordKeyOf(start.url);
        QVBackCloudParam saved = request;
        saved.cInfoID = key.c_str();
        SavePlayParam(saved);
    }
    else
    {
        SavePlayParam(AsKlsRequest(request));
    }
    OpenCloudSource(start, request);
    return QV_OK;
}

int CPlayerManager::RefuseCloudStart(const QVBackCloudParam& request)
{
    if (request.bReverse != 0)
    {
        if (const int refusal = RefuseReverse("StartCloudPlayBack", QV_MODE_CLOUD); refusal != QV_OK)
        {
            return refusal;
        }
    }
    if (IsLive() || !HasGoodIdentifier(request))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d] StartCloudPlayBack failed.", Handle());
        return QV_ERR_PARAMS;
    }
    const int result = UsesCloudSdk(request) ? InitEnvDLL(QV_MODE_CLOUD) : QV_OK;
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "InitEnvDLL falied stQVBackCloudParam.eStreamMode:%d,iRet:%d",
                 request.eStreamMode, result);
    }
    return result;
}

// The session gets the whole range, in which it can seek later, and the position beside it.
int CPlayerManager::ReopenCloud(const StreamOperateParam& operate, int64_t position)
{
    QVBackCloudParam request = m_cloudPlayBackParam;
    const std::string identifier = IsInOpenStreamTime(position) ? WithSeekTime(m_szUrl, TimeText(position)) : m_szUrl;
    request.cInfoID = identifier.c_str();
    request.iLen = static_cast<int>(identifier.size());
    request.bReverse = IsBackwardMode(operate.iMode);
    request.iDStreamType = PlayMode(request.bReverse != 0, IsKeyFrameMode(operate.iMode));
    request.IsClearDecoderBuffer = operate.bIsClearBuf;
    // The saved times were read from fields of this size.
    static_cast<void>(XRT_Strcpy_s(request.pBeginTime, m_pBeginTime));
    static_cast<void>(XRT_Strcpy_s(request.pEndTime, m_pEndTime));

    RecordedStart start = DescribeCloudStart(request);
    start.bExternal = false;
    start.operate = operate;
    if (PrepareRecorded(start))
    {
        OpenCloudSource(start, request);
    }
    return QV_OK;
}

void CPlayerManager::OpenCloudSource(RecordedStart& start, const QVBackCloudParam& request)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] Start CloudPlayBack!", Handle());
    playctrl_param_object.Set(&PlayCtrlParam::m_iDecodeThreadNum, request.iThreads);
    m_bOptimize_mode = true;
    const std::string seekTime = SeekTimeOf(start.url);
    if (start.taskSpeed >= kKeyFrameSpeed)
    {
        // The source changes to key frames as soon as its session is open.
        m_sourceAsk.Set(&SourceAsk::keyFramesOnly, true);
        m_memBufPool->SetFluidControl(false);
        start.operate.iOperateType = OperateType::ChangeMode;
        start.operate.iMode = PlayMode(start.reverse, true);
        start.operate.iDropI = 0;
        start.operate.iSpeed = std::min(start.taskSpeed, kFastestSourceSpeed);
        start.operate.pSeekTime = seekTime.empty() ? OpeningTime(start) : seekTime;
    }

    if (UsesCloudSdk(request))
    {
        // The source's callback tells the player how the start went, also when it failed.
        static_cast<void>(m_pTakeStream->TakeStreamCloudSDKByTime(CloudSourceParam(start, request)));
    }
    else
    {
        // The source's callback tells the player how the start went, also when it failed.
        static_cast<void>(m_pTakeStream->TakeStreamFromKLSByTime(
            KlsSourceParam(start, BoundedText(request.szDeviceUserName), BoundedText(request.szExtraText))));
    }
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d,BeginTime=%s,EndTime=%s,strSeekTime=%s,eStreamMode=%d,iDualStreamType=%d] Start "
             "CloudPlayBack,PlayBack Params!",
             Handle(), start.beginTime.c_str(), start.endTime.c_str(), seekTime.c_str(), request.eStreamMode,
             m_DualStreamType.load());
}

CloudTakeStreamParam CPlayerManager::CloudSourceParam(const RecordedStart& start, const QVBackCloudParam& request)
{
    CloudTakeStreamParam source;
    FillSourceParam(source, start);
    source.enumType = request.iDStreamType;
    source.userID = request.iLoginID;
    source.EncodeID = RecordKeyOf(start.url);
    source.begin_time = start.beginTime;
    source.end_time = start.endTime;
    source.PlayType = request.bRecord != 0;
    source.iDownLoadNoHead = m_iCloudDownLoadNoHead;
    source.strSeekTime = SeekTimeOf(start.url);
    source.iDualStreamType = m_DualStreamType;
    return source;
}

int CPlayerManager::StopCloudPlayBack()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopCloudPlayBack is called!", Handle());
    const int result = StopRecorded("", "");
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopCloudPlayBack is End.", Handle());
    return result;
}

} // namespace QuorvidPluginManager
