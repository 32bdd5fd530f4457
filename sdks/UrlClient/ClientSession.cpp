#include "UrlClient/ClientSession.h"

#include "Base/StringUtil.h"
#include "Engine/CameraFolder.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace UrlClient
{
namespace
{

using namespace Engine;

/// Wherever it stands in the query: a player appends it after a "?" of its own.
std::string SeekTimeOf(const Url& url)
{
    constexpr std::string_view kFlag = "seekTime=";
    const size_t flag = url.query.find(kFlag);
    const std::string rest = flag != std::string::npos ? url.query.substr(flag + kFlag.size()) : "";
    return rest.substr(0, rest.find('&'));
}

} // namespace

std::optional<int32_t> DataTypeOf(const Event& event)
{
    switch (event.kind)
    {
    case EventKind::Head:
    case EventKind::NewPosition:
        return QV_STREAM_HEAD;
    case EventKind::Data:
    case EventKind::DragPicture:
        return QV_STREAM_DATA;
    case EventKind::End:
        return QV_STREAM_PLAYBACK_FINISH;
    case EventKind::TestBlock:
        return event.type;
    default:
        return std::nullopt;
    }
}

Status CClientSession::SetTimeout(int seconds)
{
    if (seconds < 1)
    {
        return Error::BadArgument;
    }
    m_iTimeoutSeconds = seconds;
    return {};
}

Status CClientSession::PlayLive(const char* url, const Account& account, uint16_t minUdpPort, uint16_t maxUdpPort)
{
    const LiveUrlRequest request{Base::TextOrEmpty(url), account, std::chrono::seconds(m_iTimeoutSeconds), minUdpPort,
                                 maxUdpPort};
    const std::optional<Url> parsed = ParseUrl(request.url);
    if (!parsed)
    {
        return Error::BadArgument;
    }
    return Open(*parsed, true, [&](CSession& session) { return session.OpenLiveUrl(request); });
}

Status CClientSession::PlayRecording(const RecordingCall& call)
{
    Url url;
    if (Status status = LocateRecording(Base::TextOrEmpty(call.url), call.account, url); !status.Ok())
    {
        return status;
    }

    const int zone = call.zoneMinutes ? *call.zoneMinutes : CamerasZone();
    PlayRequest request{
        .camera = url.Camera(), .zoneMinutes = zone, .backward = call.backward, .keyFramesOnly = call.keyFramesOnly};
    if (!ReadTime(call.firstTime, zone, request.beginMs) || !ReadTime(call.secondTime, zone, request.endMs) ||
        !ReadTime(SeekTimeOf(url), zone, request.fromMs))
    {
        return Error::BadArgument;
    }
    if (call.mayAwaitTurn && request.beginMs && request.endMs && *request.beginMs > *request.endMs)
    {
        request.awaitSeek = true;
        request.fromMs = request.fromMs.value_or(*request.beginMs);
    }
    return Open(url, false, [&](CSession& session) { return session.OpenRecording(request); });
}

Status CClientSession::Open(const Url& url, bool live, const std::function<Status(CSession&)>& open)
{
    const auto session = CSession::Create([weak = weak_from_this()](Event& event) {
        const auto self = weak.lock();
        if (const Stream stream = self ? self->CurrentStream() : Stream{}; stream.session)
        {
            self->Deliver(stream, event);
        }
    });
    {
        const CScopedLock lock(m_mtxStream);
        if (m_stream.session)
        {
            return Error::WrongState;
        }
        m_stream = {session, url, live};
        session->EnableData(TakesData());
    }

    const Status status = open(*session);
    if (const CScopedLock lock(m_mtxStream); !status.Ok() && m_stream.session == session)
    {
        m_stream = {};
    }
    return status;
}

Status CClientSession::Stop()
{
    CUniqueLock lock(m_mtxStream);
    const Stream stream = std::exchange(m_stream, {});
    lock.unlock();
    if (stream.session)
    {
        stream.session->Stop();
    }
    return {};
}

Status CClientSession::CallbackChanged(bool cleared)
{
    CUniqueLock lock(m_mtxStream);
    const auto session = m_stream.session;
    if (session)
    {
        session->EnableData(TakesData());
    }
    lock.unlock();
    if (session && cleared)
    {
        session->AwaitDelivery();
    }
    return {};
}

CClientSession::Stream CClientSession::CurrentStream() const
{
    const CScopedLock lock(m_mtxStream);
    return m_stream;
}

Status CClientSession::WithStream(const std::function<Status(CSession&)>& use) const
{
    const auto session = CurrentStream().session;
    return session ? use(*session) : Error::WrongState;
}

Status CClientSession::RequestKeyFrame() const
{
    return CurrentStream().live ? Error::None : Error::WrongState;
}

Status CClientSession::Pause(bool paused) const
{
    return WithStream([&](CSession& session) { return session.Pause(paused); });
}

Status CClientSession::ChangeRate(double rate) const
{
    constexpr double kFastest = 64;
    constexpr double kSlowest = -16;
    constexpr double kHalfSpeed = -2;

    if (const Stream stream = CurrentStream(); !stream.session || stream.live)
    {
        return Error::WrongState;
    }
    return (rate >= 1 && rate <= kFastest) || (rate >= kSlowest && rate <= kHalfSpeed) ? Error::None
                                                                                       : Error::BadArgument;
}

Status CClientSession::Seek(std::string_view from, std::string_view to, SeekRequest request) const
{
    return WithStream([&](CSession& session) -> Status {
        const SessionState state = session.State();
        const bool backward = request.backward.value_or(state.backward);
        std::optional<int64_t>& bound = backward ? request.beginMs : request.endMs;
        if (!ReadTime(from, state.zoneMinutes, request.fromMs) || !ReadTime(to, state.zoneMinutes, bound))
        {
            return Error::BadArgument;
        }
        if (request.fromMs && bound && backward != (*request.fromMs > *bound))
        {
            std::swap(request.fromMs, bound);
        }
        return session.Seek(request);
    });
}

Status CClientSession::Drag(int32_t drag, std::string_view time) const
{
    return WithStream([&](CSession& session) -> Status {
        if (drag == 0)
        {
            return session.EndDrag();
        }
        std::optional<int64_t> timeMs;
        // A time that cannot be read leaves none, which is refused like a missing one.
        static_cast<void>(ReadTime(time, session.State().zoneMinutes, timeMs));
        return timeMs ? session.Drag(*timeMs) : Error::BadArgument;
    });
}

} // namespace UrlClient
