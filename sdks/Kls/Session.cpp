#include "Kls/Session.h"

#include "Base/StringUtil.h"
#include "Kls/ServerTexts.h"
#include "Runtime/Mutex.h"

namespace Kls
{
namespace
{

using Engine::Error;
using Engine::EventKind;
using Engine::Status;

constexpr Engine::ErrorCode kCodes[] = {
    {Error::BadArgument, KLS_ERR_PARAMETER},    {Error::BadHandle, KLS_ERR_SESSION},
    {Error::NotInitialised, KLS_ERR_ORDER},     {Error::WrongState, KLS_ERR_ORDER},
    {Error::NotSupported, KLS_ERR_UNSUPPORTED}, {Error::Unauthorized, KLS_ERR_LOGIN},
    {Error::UnknownCamera, KLS_ERR_NO_CAMERA},  {Error::NoCameraFolder, KLS_ERR_NO_CAMERA},
    {Error::NoVideo, KLS_ERR_NO_VIDEO},         {Error::NoRecording, KLS_ERR_NO_RECORDING},
    {Error::Timeout, KLS_ERR_TIMEOUT},          {Error::BufferTooSmall, KLS_ERR_BUFFER},
};

} // namespace

int32_t CodeOf(const Status& status)
{
    return status.Code(kCodes, KLS_ERR_NETWORK);
}

Status CSession::SetMessageCallback(KLSMessageCallBack callback, void* user)
{
    m_onMessage.Set(callback, user);
    return CallbackChanged(callback == nullptr);
}

Status CSession::SetDataCallback(KLSDataCallBack callback, void* user)
{
    m_onData.Set(callback, user);
    return CallbackChanged(callback == nullptr);
}

Status CSession::TakeReport(std::string_view text)
{
    return WithStream([&](Engine::CSession& session) {
        if (text == "nAllNodeLqmReport:1")
        {
            session.Post([weak = weak_from_this()] {
                if (const auto self = std::static_pointer_cast<CSession>(weak.lock()))
                {
                    self->Tell(KLS_MSGNOTIFY_LQM_DATA, WholeLinkText().c_str());
                }
            });
        }
        return Status();
    });
}

Status CSession::GetLossRate(double* rate) const
{
    if (rate == nullptr)
    {
        return Error::BadArgument;
    }
    const Stream stream = CurrentStream();
    if (!stream.session)
    {
        return Error::WrongState;
    }
    // Nothing is lost on the way from the folder. Of a network camera's packets libavformat gives no count.
    *rate = 0.0;
    return stream.url.IsLocal() ? Error::None : Error::NotSupported;
}

Status CSession::StartThumbnails(const char* url, const Engine::Account& account, std::string_view begin)
{
    Engine::Url location;
    Engine::CameraInfo info;
    Status status = LocateRecording(Base::TextOrEmpty(url), account, location);
    if (status.Ok())
    {
        status = DescribeCamera(location.Camera(), info);
    }
    if (status.Ok())
    {
        const CScopedLock lock(m_mtxThumbnails);
        m_thumbnails = Engine::PictureRequest{.camera = location.Camera(), .zoneMinutes = UrlClient::ZoneOf(begin)};
    }
    return status;
}

Status CSession::GetThumbnail(Engine::PictureKind kind, std::string_view time, char* buffer, uint32_t* size) const
{
    CUniqueLock lock(m_mtxThumbnails);
    std::optional<Engine::PictureRequest> request = m_thumbnails;
    lock.unlock();
    if (!request)
    {
        return Error::WrongState;
    }

    std::optional<int64_t> timeMs;
    // A time that cannot be read leaves none, which is refused like a missing one.
    static_cast<void>(UrlClient::ReadTime(time, *request->zoneMinutes, timeMs));
    if (!timeMs || size == nullptr)
    {
        return Error::BadArgument;
    }
    request->timeMs = *timeMs;
    request->kind = kind;
    Container::Bytes picture;
    const Status status = FetchPicture(*request, picture);
    return status.Ok() ? Engine::CopyOut(picture, buffer, *size, size) : status;
}

void CSession::StopThumbnails()
{
    const CScopedLock lock(m_mtxThumbnails);
    m_thumbnails.reset();
}

void CSession::Deliver(const Stream& stream, Engine::Event& event)
{
    switch (event.kind)
    {
    case EventKind::Begin:
        return Greet(stream);
    case EventKind::Head:
        // In this order, because a player forgets at each head what it knew of the stream.
        Send(QV_STREAM_HEAD, event.bytes);
        if (!stream.live)
        {
            Tell(KLS_MSGNOTIFY_PLAY_REFERENCE, PlayReferenceText(event.bytes).c_str());
        }
        return;
    case EventKind::NewPosition:
        return Send(QV_STREAM_PLAYBACK_NEW_STREAM_MARK);
    case EventKind::Broken:
    {
        const int32_t code = CodeOf(event.failure);
        return Tell(KLS_MSGOPT_SEND_HEARTBEAT_FAIL, &code);
    }
    case EventKind::TestMessage:
        return PassTestMessage(event);
    default:
        return Send(UrlClient::DataTypeOf(event).value(), event.bytes);
    }
}

void CSession::Greet(const Stream& stream) const
{
    constexpr int32_t kReportsWanted = 1;

    Tell(KLS_MSGNOTIFY_ENABLE_INFO, &kReportsWanted, &kHardwareReportSeconds);
    if (stream.url.Flag("lqmSwitch") == "on")
    {
        Tell(KLS_MSGNOTIFY_LQM_CONF, LinkConfigText().c_str());
    }
    if (stream.url.Flag("playQuality") == "1")
    {
        Tell(KLS_MSGNOTIFY_QUALITY_CONF, QualityConfigText().c_str());
    }
    // Last: a player measures a connection only once it has a configuration.
    if (const auto connection = stream.session->GetConnection())
    {
        Tell(KLS_MSGNOTIFY_LINK_INFO, LinkInfoText(*connection).c_str());
    }
}

/// A test gives a value and a text, which become the parameters that the message has.
void CSession::PassTestMessage(const Engine::Event& event) const
{
    const std::string text(event.bytes.begin(), event.bytes.end());
    const int32_t number = Base::StringUtil::LeadingInt(text);
    if (event.bare)
    {
        return Tell(event.type, nullptr, nullptr);
    }
    switch (event.type)
    {
    case KLS_MSGNOTIFY_LINK_INFO:
    case KLS_MSGNOTIFY_LQM_DATA:
    case KLS_MSGNOTIFY_LQM_CONF:
    case KLS_MSGNOTIFY_QUALITY_CONF:
    case KLS_MSGNOTIFY_PLAY_REFERENCE:
        return Tell(event.type, text.c_str());
    case KLS_ERR_VKEK_INFO:
        return Tell(event.type, std::to_string(event.value).c_str(), text.c_str());
    case KLS_MSGNOTIFY_ENABLE_INFO:
        return Tell(event.type, &event.value, &number);
    default:
        return Tell(event.type, &event.value, text.empty() ? nullptr : text.c_str());
    }
}

void CSession::Send(int32_t dataType, Container::ByteView bytes) const
{
    m_onData.CallWithUserSecond(Handle(), dataType, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void CSession::Tell(int32_t message, const void* first, const void* second) const
{
    m_onMessage.CallWithUserSecond(Handle(), message, first, second, nullptr, nullptr);
}

} // namespace Kls
