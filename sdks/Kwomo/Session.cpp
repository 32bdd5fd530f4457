#include "Kwomo/Session.h"

#include "Engine/CameraFolder.h"
#include "Engine/Times.h"

namespace Kwomo
{
namespace
{

using Engine::Error;
using Engine::EventKind;
using Engine::Status;

constexpr Engine::ErrorCode kCodes[] = {
    {Error::BadArgument, LUMA_ERR_PARAMS},
    {Error::BadHandle, LUMA_ERR_BAD_SESSION},
    {Error::NotInitialised, LUMA_ERR_NOT_INITIALISED},
    {Error::WrongState, LUMA_ERR_NOT_PLAYING},
    {Error::Unauthorized, LUMA_ERR_ACCESS_TOKEN},
    {Error::UnknownCamera, LUMA_ERR_NO_CAMERA},
    {Error::NoCameraFolder, LUMA_ERR_NO_CAMERA},
    {Error::NoVideo, LUMA_ERR_NO_CAMERA},
    {Error::NoRecording, LUMA_ERR_NO_RECORDING},
    {Error::Timeout, LUMA_ERR_TIMEOUT},
    {Error::Broken, LUMA_ERR_TIMEOUT},
};

std::optional<Engine::ZonedTime> ReadTime(const char* text)
{
    return Engine::ParseTime(text != nullptr ? text : "", 0);
}

/// Nothing when a time cannot be read.
std::optional<Engine::PlayRequest> ReadRange(const Range& range)
{
    const std::optional<Engine::ZonedTime> begin = ReadTime(range.begin);
    const std::optional<Engine::ZonedTime> end = ReadTime(range.end);
    if (!begin || !end)
    {
        return std::nullopt;
    }
    return Engine::PlayRequest{
        .camera = range.camera, .beginMs = begin->timeMs, .endMs = end->timeMs, .zoneMinutes = begin->zoneMinutes};
}

Status FindRecording(const Engine::PlayRequest& request)
{
    Engine::CameraInfo info;
    if (const Status status = Engine::DescribeCamera(request.camera, info); !status.Ok())
    {
        return status;
    }
    const auto [begin, end] = std::minmax(*request.beginMs, *request.endMs);
    return begin < info.endMs && end >= info.beginMs ? Error::None : Error::NoRecording;
}

} // namespace

int32_t CodeOf(const Status& status)
{
    return status.Code(kCodes, LUMA_ERR_FAILED);
}

void CSession::Listener::Hear(Engine::Event& event) const
{
    switch (event.kind)
    {
    case EventKind::Begin:
        return Tell(LUMA_MSG_PLAY_START, {});
    case EventKind::Head:
        return onData(LUMA_DATA_HEAD, event.bytes.data(), event.Size());
    case EventKind::NewPosition:
        return onData(LUMA_DATA_NEW_STREAM, nullptr, 0);
    case EventKind::Data:
        return onData(LUMA_DATA_STREAM, event.bytes.data(), event.Size());
    case EventKind::End:
        return onData(LUMA_DATA_END, nullptr, 0);
    case EventKind::Broken:
        return Tell(LUMA_MSG_PLAY_EXCEPTION, event.failure);
    case EventKind::TestBlock:
        return onData(event.type, event.bytes.data(), event.Size());
    case EventKind::TestMessage:
        return onMessage(event.bare ? nullptr : name.c_str(), event.type, event.value,
                         std::string(event.bytes.begin(), event.bytes.end()).c_str());
    default:
        return;
    }
}

void CSession::Listener::Tell(uint32_t type, const Status& status) const
{
    onMessage(name.c_str(), type, CodeOf(status), status.Text().c_str());
}

CSession::CSession(std::string name, LumaSDK_MsgCallBack callback, void* user)
    : m_pListener(std::make_shared<Listener>(std::move(name))),
      m_pStream(Engine::CSession::Create([listener = m_pListener](Engine::Event& event) { listener->Hear(event); }))
{
    m_pListener->onMessage.Set(callback, user);
}

void CSession::SetDataCallBack(LumaSDK_DataCallBack callback, void* user)
{
    m_pListener->onData.Set(callback, user);
    m_pStream->EnableData(callback != nullptr);
    if (callback == nullptr)
    {
        m_pStream->AwaitDelivery();
    }
}

Status CSession::StartLive(const std::string& camera)
{
    return m_pStream->OpenLive(camera);
}

Status CSession::StartPlayBack(const Range& range)
{
    const std::optional<Engine::PlayRequest> request = ReadRange(range);
    return request ? m_pStream->OpenRecording(*request) : Error::BadArgument;
}

Status CSession::Search(const Range& range, const Status& access)
{
    const std::optional<Engine::PlayRequest> request = ReadRange(range);
    if (!request)
    {
        return Error::BadArgument;
    }
    m_pStream->Post([listener = m_pListener, request, access] {
        const Status found = access.Ok() ? FindRecording(*request) : access;
        listener->Tell(found.Ok() ? LUMA_MSG_SEARCH_FOUND : LUMA_MSG_SEARCH_FAILED, found);
    });
    return {};
}

Status CSession::Seek(const char* begin, const char* end)
{
    const std::optional<Engine::ZonedTime> from = ReadTime(begin);
    const std::optional<Engine::ZonedTime> until = ReadTime(end);
    if (!from || (!until && end != nullptr && *end != '\0'))
    {
        return Error::BadArgument;
    }
    return m_pStream->Seek({.fromMs = from->timeMs, .endMs = until ? std::optional(until->timeMs) : std::nullopt});
}

} // namespace Kwomo
