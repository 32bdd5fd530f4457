#include "StreamLive/TackStreamFromKwomo.h"

#include "Base/Log.h"
#include "Common/ErrorCodes.h"
#include "StreamLive/SourceMessages.h"

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Kwomo;

constexpr int kSubStreamVideoLevel = 1;
constexpr uint64_t kNoWindow = 0;

const char* NameOfMessage(uint32_t type)
{
    switch (type)
    {
    case LUMA_MSG_PLAY_EXCEPTION:
    case LUMA_MSG_PLAY_RECONNECT_EXCEPTION:
        return "INS_PLAY_EXCEPTION";
    case LUMA_MSG_PLAY_START:
        return "INS_PLAY_START";
    case LUMA_MSG_PLAY_STOP:
        return "INS_PLAY_STOP";
    default:
        return "is called.";
    }
}

} // namespace

bool CTackStreamFromKwomo::GetVideoEffect(VideoEffect& /*effect*/)
{
    return Fail(QV_ERR_UNSUPPORTED);
}

bool CTackStreamFromKwomo::SetVideoEffect(const VideoEffect& /*effect*/)
{
    return Fail(QV_ERR_UNSUPPORTED);
}

bool CTackStreamFromKwomo::Connect()
{
    if (m_session.AllocSession(KwomoSDKMsgCallBack, CallbackUser()) != QV_OK)
    {
        return false;
    }
    // The call logs a refusal; the session is let go of either way.
    HoldSession(0, [session = m_session] { static_cast<void>(session.FreeSession()); });

    if (m_session.SetDataCallBack(KwomoSDKDataCallBack, CallbackUser()) != QV_OK)
    {
        return false;
    }
    m_session.AskForProgramStream();
    return StartTackStream() == QV_OK;
}

int CTackStreamFromKwomo::StartTackStream() const
{
    const KwomoCameraInfo& camera = m_param.stKwomoInfo;
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d,pSession=%s,szDevSerial=%s,iChannelNo=%d,szSafeKeyLen=%zu] StartTackStream is Called.",
             m_stLogInfo.Handle(), m_session.Name(), camera.szDevSerial.c_str(), camera.iChannelNo,
             camera.szSafeKey.size());

    if (const std::optional<std::string> parent = KwomoParentSerial(camera.szDevSerial))
    {
        return m_session.Call(Kwomo.LumaSDK_StartRealPlayExtend, kNoWindow, camera.szDevSerial.c_str(), parent->c_str(),
                              camera.iChannelNo, camera.szSafeKey.c_str());
    }
    const int streamType = camera.iVideoLevel == kSubStreamVideoLevel ? LUMA_STREAM_SUB : LUMA_STREAM_MAIN;
    return m_session.Call(Kwomo.LumaSDK_StartPlayWithStreamType, kNoWindow, camera.szDevSerial.c_str(),
                          camera.iChannelNo, camera.szSafeKey.c_str(), streamType);
}

void CTackStreamFromKwomo::ResetCallBack(std::int64_t /*handle*/)
{
    // The calls log a refusal; the callback is reset as far as the SDK lets it.
    static_cast<void>(m_session.SetDataCallBack(nullptr, nullptr));
    static_cast<void>(m_session.Call(Kwomo.LumaSDK_StopRealPlayEx));
}

void CTackStreamFromKwomo::KwomoSDKDataCallBack(uint32_t type, uint8_t* data, uint32_t length, void* user)
{
    const Pass<CTackStreamFromKwomo> source(user);
    if (!source || type < QV_STREAM_HEAD || type > QV_STREAM_OTHER_DATA)
    {
        return;
    }
    if (data == nullptr)
    {
        LOG_WARN(source->m_stLogInfo, QV_ERR_PARAMS, "[enType=%u,iLen=%u] KwomoSDKDataCallBack pData is NULL!", type,
                 length);
        return;
    }

    source->PassBlock(static_cast<int>(type), data, length);
    if (type == QV_STREAM_HEAD)
    {
        source->WatchSilence(std::chrono::seconds(source->m_param.iTimeOut),
                             [self = source.operator->()] { self->ReportSilence(); });
    }
}

void CTackStreamFromKwomo::KwomoSDKMsgCallBack(const char* /*session*/, uint32_t type, uint32_t code, const char* text,
                                               void* user)
{
    const Pass<CTackStreamFromKwomo> source(user);
    if (!source || text == nullptr)
    {
        return;
    }
    LOG_INFO(source->m_stLogInfo, "[iHandle=%d,iMsgType=%u,iErrorCode=%u] KwomoSDKMsgCallBack %s",
             source->m_stLogInfo.Handle(), type, code, NameOfMessage(type));

    const auto pass = [&](int value) { source->PassMessage(KwomoMessage(static_cast<int>(type), value, text)); };
    if (type == LUMA_MSG_PLAY_EXCEPTION || type == LUMA_MSG_PLAY_RECONNECT_EXCEPTION)
    {
        pass(ConvertKwomoError(static_cast<int>(code)));
    }
    if (type != LUMA_MSG_PLAY_EXCEPTION)
    {
        pass(static_cast<int>(code));
    }
}

void CTackStreamFromKwomo::ReportSilence()
{
    // Once with our code and once with the SDK's: hosts listen for either.
    LOG_INFO(m_stLogInfo, "[iHandle=%d] KwomoSDK Recieve Stream timeout", m_stLogInfo.Handle());
    PassMessage(KwomoMessage(LUMA_MSG_PLAY_EXCEPTION, ConvertKwomoError(LUMA_ERR_TIMEOUT), "KwomoSDK Stream timeout "));
    PassMessage(KwomoMessage(LUMA_MSG_PLAY_EXCEPTION, LUMA_ERR_TIMEOUT, "KwomoSDK Recieve Stream timeout"));
}

} // namespace PreviewLogical
