#include "StreamLive/TackStreamFromSDK.h"

#include "Container/Head.h"
#include "StreamLive/ConnectHelperFromNetSDK.h"
#include "StreamLive/SourceMessages.h"

namespace PreviewLogical
{
namespace
{

constexpr int kNoLogin = -1;
constexpr int kMainStream = 0;
constexpr int kLastKeyFrameStreamType = 3;
constexpr int kFlaggedProtocol = 7;
constexpr int kLastReconnectMode = 2;

std::int32_t MakeLinkMode(int streamType, int protocolType)
{
    return streamType == kMainStream ? protocolType : static_cast<std::int32_t>(LNK_DEV_LINK_SUB_STREAM + protocolType);
}

} // namespace

bool CTackStreamFromSDK::Connect()
{
    if (m_param.userID == kNoLogin)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_DEVICE_NO_LOGIN,
                 "[iHandle=%d,m_iStreamHandle=%ld] Connect is failed. Userid is invalid!", m_stLogInfo.Handle(),
                 StreamHandle());
        return Fail(QV_ERR_DEVICE_NO_LOGIN);
    }

    const bool connected = OpenSession();
    if (connected)
    {
        WatchSilence(kSilencePeriod, [this] { ReportSilence(); });
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d,iStreamHandle=%ld,enumSrc=%d,userID=%d] CTackStreamFromSDK::StartTackStream %s",
             m_stLogInfo.Handle(), StreamHandle(), static_cast<int>(m_param.enumSrc), m_param.userID,
             connected ? "Success!" : "is failed!");
    return connected;
}

bool CTackStreamFromSDK::OpenSession()
{
    const bool zeroChannel = m_param.enumSrc == RealStreamSrc::DeviceZeroChannel;
    const int handle = zeroChannel ? OpenZeroChannel() : OpenChannel();
    if (handle == LNK_DEV_INVALID_HANDLE)
    {
        return false;
    }
    const auto stop =
        zeroChannel ? CZeroChanRealStreamFromNetSDK::StopTackStream : CConnectHelperFromNetSDK::StopTackStream;
    HoldSession(handle, [stop, handle] { stop(handle); });

    // The SDK keeps its first blocks until now.
    if (!CConnectHelperFromNetSDK::SetCallBack(handle, NetSDKRSCallBack, CallbackUser()))
    {
        const int code = Base::Error::GetLastError().second;
        Disconnect();
        return Fail(code);
    }
    return true;
}

int CTackStreamFromSDK::OpenChannel() const
{
    const bool reconnects = m_param.iReconnectMode > 0 && m_param.iReconnectMode <= kLastReconnectMode;
    const LNK_DEV_LIVE_REQUEST request{
        .lChannel = m_param.noChannel,
        .iStreamType = m_param.enumStreamType,
        .iProtocolType = m_param.enumProtocolType,
        .bWaitForConnect = true,
        .byProtocol7 = m_param.enumProtocolType == kFlaggedProtocol,
        .byReconnectMode = static_cast<std::uint8_t>(reconnects ? m_param.iReconnectMode : 0),
    };
    return CConnectHelperFromNetSDK::StartTackStream(m_param.userID, request, m_stLogInfo);
}

int CTackStreamFromSDK::OpenZeroChannel() const
{
    const LNK_DEV_ZERO_REQUEST request{
        .lChannel = m_param.noChannel,
        .lLinkMode = MakeLinkMode(m_param.enumStreamType, m_param.enumProtocolType),
        .pGroupAddress = "",
    };
    return CZeroChanRealStreamFromNetSDK::StartTackStream(m_param.userID, request, CallbackUser());
}

void CTackStreamFromSDK::ResetCallBack(std::int64_t handle)
{
    CConnectHelperFromNetSDK::ResetCallBack(static_cast<int>(handle));
}

void CTackStreamFromSDK::NetSDKRSCallBack(std::int32_t /*handle*/, std::uint32_t dataType, std::uint8_t* data,
                                          std::uint32_t length, void* user)
{
    if (const Pass<CTackStreamFromSDK> source{user})
    {
        source->PassBlockAfterHead(static_cast<int>(dataType), data, length, Container::kSystemProgramStream);
    }
}

void CTackStreamFromSDK::ReportSilence()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d,m_iStreamHandle:%ld] VANTOR SDK Recieve Stream timeout", m_stLogInfo.Handle(),
             StreamHandle());
    PassMessage(CodeMessage(QV_ERR_DEVICE_TIMEOUT));
}

bool CTackStreamFromSDK::MakeKeyFrame()
{
    const auto refuse = [this](int code, const char* reason) {
        LOG_WARN(m_stLogInfo, code, "[iHandle=%d,m_iStreamHandle:%ld,StreamType=%d] %s", m_stLogInfo.Handle(),
                 StreamHandle(), m_param.enumStreamType, reason);
        return Fail(code);
    };

    if (!IsConnected())
    {
        return refuse(QV_ERR_STREAM_NOT_OPEN, "MakeKeyFrame is failed!");
    }
    if (m_param.enumStreamType < kMainStream || m_param.enumStreamType > kLastKeyFrameStreamType)
    {
        return refuse(QV_ERR_DEVICE_NO_KEY_FRAME, "VantorSDK do not support this stream type to make key frame!");
    }
    return m_thKeyFrame.Start("qv-key-frame", [this] { MakeKeyFrameEIT(); }) ||
           refuse(QV_ERR_CREATE_FAILED, "MakeKeyFrame is failed!");
}

void CTackStreamFromSDK::MakeKeyFrameEIT() const
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d,m_iStreamHandle:%ld] MakeKeyFrameEIT is called.", m_stLogInfo.Handle(),
             StreamHandle());
    const LNK_DEV_KEY_FRAME_REQUEST request{
        .dwSize = sizeof(request),
        .lChannel = m_param.noChannel,
        .byStreamType = static_cast<std::uint8_t>(m_param.enumStreamType),
    };
    CConnectHelperFromNetSDK::MakeKeyFrame(m_param.userID, request, m_stLogInfo);
}

bool CTackStreamFromSDK::GetVideoEffect(VideoEffect& effect)
{
    return CConnectHelperFromNetSDK::GetVideoEffect(Handle(), effect);
}

bool CTackStreamFromSDK::SetVideoEffect(const VideoEffect& effect)
{
    return CConnectHelperFromNetSDK::SetVideoEffect(Handle(), effect);
}

bool CTackStreamFromSDK::SendDecodeInfo(const std::string& /*info*/, bool /*first*/)
{
    LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
             "[iHandle=%d,m_iStreamHandle:%ld] CTackStreamFromSDK::SendDecodeInfo failed!", m_stLogInfo.Handle(),
             StreamHandle());
    return false;
}

int CTackStreamFromSDK::GetLossRate(int isLossRateDisplay, double* /*lossRate*/)
{
    LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
             "[iHandle=%d,m_iStreamHandle:%ld,iIsLossRateDisplay=%d] CTackStreamFromSDK::GetLossRate failed!",
             m_stLogInfo.Handle(), StreamHandle(), isLossRateDisplay);
    return -1;
}

void CTackStreamFromSDK::GetConfigValue(StreamConfigValue& /*value*/)
{
    LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
             "[iHandle=%d,m_iStreamHandle:%ld] CTackStreamFromSDK::GetConfigValue failed!", m_stLogInfo.Handle(),
             StreamHandle());
}

} // namespace PreviewLogical
