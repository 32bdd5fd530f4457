#include "PlayerCore/PlayerManager.h"

#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"
#include "DecodeAdapter/PlayCtrl.h"

namespace QuorvidPluginManager
{

// Where the sources call the player. A start or a stop waits for these calls, so each marks its thread as being inside
// one.

namespace
{

using PlaybackLogical::SourceStatus;
using PlaybackLogical::StreamMsgKind;
using PlaybackLogical::TakeStreamSourceKind;

constexpr int kStreamKeyMessage = 15;

const char* AsText(const void* param)
{
    return Base::TextOrEmpty(static_cast<const char*>(param));
}

} // namespace

void CPlayerManager::OnStreamData(const uint8_t* data, uint32_t length, int dataType)
{
    TakeBlock(dataType, data, length, false, 0);
}

void CPlayerManager::StreamData(TakeStreamSourceKind, int dataType, const uint8_t* data, uint32_t length, bool reverse,
                                int streamId)
{
    const CStreamActivity::CDelivery delivery(m_sourceActivity);
    NoteSourceBlock();
    TakeBlock(dataType, data, length, reverse, streamId);
}

void CPlayerManager::OnStreamMsg(const RealStreamMsg& message)
{
    const CCallbackScope callback(m_control);
    const Base::Error::ErrorCode& error = message.stError;
    switch (message.iMsgType)
    {
    case RealStreamMsgType::Connected:
        return CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_STARTED, QV_OK, "Connect Play Stream Succ", 0);
    case RealStreamMsgType::ConnectFailed:
        if (!error.text.empty())
        {
            return ReportBrokenStream(QV_STATUS_TYPE_STREAM, error.second, error.text, 0);
        }
        return CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_FAILED, error.second,
                                 "Connect Play Stream Fail", 0);
    case RealStreamMsgType::Stopped:
        return CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_STOPPED, error.second,
                                 "Disconnect Stop Stream Succ", 0);
    case RealStreamMsgType::SourceCode:
        return OnLiveSourceCode(error);
    case RealStreamMsgType::KwomoError:
        return ReportBrokenStream(QV_STATUS_TYPE_KWOMO, error.first, error.text, 0);
    case RealStreamMsgType::KwomoNotice:
        return ReportKwomoNotice(error.second, error.first, error.text, 0);
    case RealStreamMsgType::EnableInfo:
        return MsgCallBack(error.first, &error.second, &error.third, 0);
    case RealStreamMsgType::SourceText:
        return MsgCallBack(error.first, error.text.c_str(), nullptr, 0);
    case RealStreamMsgType::CascadedError:
    {
        const auto info = error.extraTexts.find(kCascadingErrorInfo);
        return ReportBrokenStream(QV_STATUS_TYPE_RIVLET, error.first,
                                  info != error.extraTexts.end() ? info->second : "Error info not found", 0);
    }
    }
}

// A code comes without a text to read, so it is a failure also where it equals the number of a text message.
void CPlayerManager::OnLiveSourceCode(const Base::Error::ErrorCode& message)
{
    if (message.first == kStreamKeyMessage && message.text.empty() && !message.fourthText.empty())
    {
        SetStartKey(message.fourthText, message.fifthText);
    }
    else if (message.text.empty())
    {
        ReportBrokenStream(QV_STATUS_TYPE_STREAM, message.first, kBrokenStreamText, 0);
    }
    else
    {
        ReportBrokenStream(QV_STATUS_TYPE_STREAM, message.second, message.text, 0);
    }
}

void CPlayerManager::StreamMsg(StreamMsgKind kind, int code, const void* param1, const void* param2, const void*,
                               const void* param4, int streamId)
{
    const CCallbackScope callback(m_control);
    const bool isKwomo = kind == StreamMsgKind::KwomoError || kind == StreamMsgKind::KwomoNotice;
    if (isKwomo && (param2 == nullptr || param4 == nullptr))
    {
        return;
    }
    if (kind == StreamMsgKind::KwomoError)
    {
        ReportBrokenStream(QV_STATUS_TYPE_STREAM, MakeErrorCode(QV_MODULE_KWOMO, code), AsText(param4), streamId);
    }
    else if (kind == StreamMsgKind::KwomoNotice)
    {
        ReportKwomoNotice(*static_cast<const int*>(param2), code, AsText(param4), streamId);
    }
    else if (kind == StreamMsgKind::KlsError)
    {
        ReportBrokenStream(QV_STATUS_TYPE_STREAM, code, param2 != nullptr ? AsText(param2) : kBrokenStreamText,
                           streamId);
    }
    else if (kind != StreamMsgKind::Rivlet && code == kStreamKeyMessage && (param1 != nullptr || param2 != nullptr))
    {
        TakeSourceKey(AsText(param1), AsText(param2));
    }
    else
    {
        MsgCallBack(code, param1, param2, streamId);
    }
}

void CPlayerManager::StreamStatus(SourceStatus status, int errorCode, int streamId)
{
    const CCallbackScope callback(m_control);
    const auto report = [&](int hostStatus, int code, const char* text) {
        CallBackErrorInfo(QV_STATUS_TYPE_STREAM, hostStatus, code, text, streamId);
    };
    switch (status)
    {
    case SourceStatus::Started:
        return report(QV_STATUS_STREAM_STARTED, QV_OK, "Play Stream Succ");
    case SourceStatus::Failed:
        return report(QV_STATUS_STREAM_FAILED, errorCode, "Play Stream Fail");
    case SourceStatus::Stopped:
        return report(QV_STATUS_STREAM_STOPPED, errorCode, "Stop Stream Succ");
    case SourceStatus::ConvertFailed:
        return report(QV_STATUS_CONVERT_FAILED, errorCode, "Convert Stream Fail");
    }
}

int CPlayerManager::PictureData(TakeStreamSourceKind kind, int dataType, const uint8_t* data, uint32_t length)
{
    const CCallbackScope callback(m_control);
    if (const auto host = m_pictureCallBack.Enter())
    {
        return host(0, host->user, dataType, const_cast<uint8_t*>(data), length);
    }
    LOG_INFO(m_stLogInfo, "[enumType=%d, iDataType:%d, uSize:%u] PictureData InputStreamData is Start.",
             static_cast<int>(kind), dataType, length);
    if (dataType != QV_STREAM_PICTURE_FAILED)
    {
        GetPlayCtrl().OfferPicture(data, length);
    }
    LOG_INFO(m_stLogInfo, "[enumType=%d, iDataType:%d, uSize:%u] PictureData InputStreamData is end.",
             static_cast<int>(kind), dataType, length);
    return QV_OK;
}

void CPlayerManager::ReportKwomoNotice(int type, int code, const std::string& text, int streamId)
{
    if (m_iEnableKwomoMsgCallback != 0)
    {
        CallBackErrorInfo(type, QV_STATUS_KWOMO_MESSAGE, code, text, streamId);
    }
}

void CPlayerManager::ReportBrokenStream(int type, int code, const std::string& text, int streamId)
{
    CallBackErrorInfo(type, QV_STATUS_STREAM_ABNORMAL, code, Base::UrlForLog(text), streamId);
}

} // namespace QuorvidPluginManager
