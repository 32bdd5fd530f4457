#include "quorvid/sdk/mqc.h"

#include "Base/Singleton.h"
#include "Engine/Callback.h"
#include "Engine/CameraFolder.h"
#include "Engine/EntryPoint.h"
#include "Engine/HandleTable.h"
#include "Engine/Session.h"
#include "Engine/Times.h"

namespace
{

using namespace Engine;

constexpr ErrorCode kCodes[] = {
    {Error::BadArgument, MQC_ERR_PARAMS},      {Error::BadHandle, MQC_ERR_BAD_HANDLE},
    {Error::UnknownCamera, MQC_ERR_NO_CAMERA}, {Error::NoCameraFolder, MQC_ERR_NO_CAMERA},
    {Error::NoVideo, MQC_ERR_NO_CAMERA},       {Error::NoRecording, MQC_ERR_NO_RECORDING},
};

[[nodiscard]] int32_t Answer(const Status& status)
{
    return status.Code(kCodes, MQC_ERR_FAILED);
}

/// Where a session's events go.
struct Listener
{
    const int32_t handle = NewHandle();
    CCallback<MQC_DataCallBack> onData;
    CCallback<MQC_MsgCallBack> onMessage;

    void Hear(Event& event) const;
};

struct Stream
{
    std::string url;
    std::shared_ptr<Listener> listener;
    std::shared_ptr<CSession> session;
};

auto& g_streams = Base::singleton<CHandleTable<Stream>>::instance();

void Listener::Hear(Event& event) const
{
    switch (event.kind)
    {
    case EventKind::Head:
        return onData(handle, MQC_DATA_HEAD, event.bytes.data(), event.Size());
    case EventKind::Data:
        return onData(handle, event.frame.IsVideo() ? MQC_DATA_VIDEO : MQC_DATA_AUDIO, event.bytes.data(),
                      event.Size());
    case EventKind::TestBlock:
        return onData(handle, event.type, event.bytes.data(), event.Size());
    case EventKind::TestMessage:
        return onMessage(handle, event.type, &event.value, sizeof event.value);
    case EventKind::Broken:
    {
        int32_t cause = Answer(event.failure);
        onMessage(handle, MQC_MSG_BROKEN, &cause, sizeof cause);
        return onMessage(handle, MQC_MSG_CLOSED, nullptr, 0);
    }
    default:
        return;
    }
}

Status OpenRecording(const Stream& stream)
{
    Url url;
    if (const Status status = LocateRecording(stream.url, {}, url); !status.Ok())
    {
        return status;
    }
    const std::optional<std::string> endText = url.Flag("end");
    const std::optional<ZonedTime> begin = ParseTime(url.Flag("begin").value_or(""), 0);
    const std::optional<ZonedTime> end = ParseTime(endText.value_or(""), 0);
    if (!begin || (endText && !end))
    {
        return Error::BadArgument;
    }
    // The protocol has no pause, so nothing else would hold a recording back.
    return stream.session->OpenRecording({.camera = url.Camera(),
                                          .beginMs = begin->timeMs,
                                          .endMs = end ? std::optional(end->timeMs) : std::nullopt,
                                          .zoneMinutes = begin->zoneMinutes,
                                          .paced = true});
}

Status Open(const Stream& stream, MQC_DataCallBack callback, void* user)
{
    const std::optional<Url> url = ParseUrl(stream.url);
    if (!url || callback == nullptr)
    {
        return Error::BadArgument;
    }
    const Status status = url->Flag("begin") ? OpenRecording(stream) : stream.session->OpenLiveUrl({stream.url});
    if (status.Ok())
    {
        stream.listener->onData.Set(callback, user);
        stream.session->EnableData(true);
    }
    return status;
}

[[nodiscard]] int32_t WithStream(std::string_view name, int32_t handle, const std::function<Status(const Stream&)>& use)
{
    return Answer(Call(name, {}, [&] {
        const auto stream = g_streams.Find(handle);
        return stream ? use(*stream) : Error::BadHandle;
    }));
}

} // namespace

int32_t MQC_Create(const char* url, int32_t protocol)
{
    int32_t handle = 0;
    const int32_t error = Answer(Call(__func__, {url, protocol}, [&]() -> Status {
        if (url == nullptr || !ParseUrl(url) || (protocol != 0 && protocol != 1))
        {
            return Error::BadArgument;
        }
        const auto listener = std::make_shared<Listener>();
        const auto session = CSession::Create([listener](Event& event) { listener->Hear(event); });
        handle = g_streams.Add(std::make_shared<Stream>(url, listener, session), listener->handle);
        return {};
    }));
    return error == MQC_OK ? handle : -std::abs(error);
}

int32_t MQC_SetMsgCallBack(int32_t handle, MQC_MsgCallBack callback, void* user)
{
    return WithStream(__func__, handle, [&](const Stream& stream) {
        stream.listener->onMessage.Set(callback, user);
        if (callback == nullptr)
        {
            stream.session->AwaitDelivery();
        }
        return Status();
    });
}

int32_t MQC_Open(int32_t handle, MQC_DataCallBack callback, void* user)
{
    return WithStream(__func__, handle, [&](const Stream& stream) { return Open(stream, callback, user); });
}

int32_t MQC_Close(int32_t handle)
{
    return WithStream(__func__, handle, [](const Stream& stream) {
        stream.session->Stop();
        return Status();
    });
}

int32_t MQC_Destroy(int32_t handle)
{
    return WithStream(__func__, handle, [&](const Stream& stream) {
        g_streams.Remove(handle);
        stream.session->Stop();
        return Status();
    });
}
