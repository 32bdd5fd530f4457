#include "quorvid/sdk/grexa.h"

#include "Base/Json.h"
#include "Base/Singleton.h"
#include "Engine/Callback.h"
#include "Engine/EntryPoint.h"
#include "Engine/HandleTable.h"
#include "Engine/Session.h"

#include <atomic>

namespace
{

using namespace Engine;

constexpr ErrorCode kCodes[] = {
    {Error::NotInitialised, MULTICAST_ERR_NOT_INITIALISED}, {Error::BadArgument, MULTICAST_ERR_PARAMS},
    {Error::BadHandle, MULTICAST_ERR_BAD_HANDLE},           {Error::UnknownCamera, MULTICAST_ERR_NO_CAMERA},
    {Error::NoCameraFolder, MULTICAST_ERR_NO_CAMERA},       {Error::NoVideo, MULTICAST_ERR_NO_CAMERA},
};

[[nodiscard]] int32_t Answer(const Status& status)
{
    return status.Code(kCodes, MULTICAST_ERR_FAILED);
}

/// Where a session's events go.
struct Listener
{
    const int32_t handle = NewHandle();
    CCallback<MultiCast_DataCallBack> onData;
    CCallback<MultiCast_MsgCallBack> onMessage;

    void Hear(Event& event) const;
};

struct Receiver
{
    std::shared_ptr<Listener> listener;
    std::shared_ptr<CSession> session;
};

std::atomic<bool> g_bInitialised = false; ///< Set and read by the calls, under no lock.
auto& g_receivers = Base::singleton<CHandleTable<Receiver>>::instance();

void Listener::Hear(Event& event) const
{
    switch (event.kind)
    {
    case EventKind::Head:
        return onData.CallWithUserSecond(handle, MULTICAST_DATA_HEAD, event.bytes.data(), event.Size());
    case EventKind::Data:
        return onData.CallWithUserSecond(handle, MULTICAST_DATA_STREAM, event.bytes.data(), event.Size());
    case EventKind::TestBlock:
        return onData.CallWithUserSecond(handle, event.type, event.bytes.data(), event.Size());
    case EventKind::TestMessage:
        return onMessage.CallWithUserSecond(handle, event.type, event.bytes.data());
    case EventKind::Broken:
        return onMessage.CallWithUserSecond(handle, MULTICAST_MSG_BROKEN, nullptr);
    default:
        return;
    }
}

[[nodiscard]] int32_t WithReceiver(std::string_view name, std::initializer_list<Argument> arguments, int32_t handle,
                                   const std::function<Status(const Receiver&)>& use)
{
    return Answer(Call(name, arguments, [&] {
        const auto receiver = g_receivers.Find(handle);
        return receiver ? use(*receiver) : Error::BadHandle;
    }));
}

Status Start(CSession& session, int32_t type, const char* stream)
{
    const std::optional<Json::Value> request = Base::ParseJson(stream != nullptr ? stream : "");
    const std::optional<std::string> url = request ? Base::JsonText(*request, "sUrl") : std::nullopt;
    return url && (type == 0 || type == 1) ? session.OpenLiveUrl({*url}) : Error::BadArgument;
}

} // namespace

int32_t MultiCast_Init()
{
    return Answer(Call(__func__, {}, [] {
        g_bInitialised = true;
        return Status();
    }));
}

int32_t MultiCast_Fini()
{
    return Answer(Call(__func__, {}, [] {
        g_bInitialised = false;
        StopAllSessions();
        g_receivers.RemoveAll();
        return Status();
    }));
}

int32_t MultiCast_CreateSession()
{
    int32_t handle = -1;
    // The handle tells the caller, and a failure is the thread's last one.
    static_cast<void>(Call(__func__, {}, [&]() -> Status {
        if (!g_bInitialised)
        {
            return Error::NotInitialised;
        }
        const auto listener = std::make_shared<Listener>();
        const auto session = CSession::Create([listener](Event& event) { listener->Hear(event); });
        handle = g_receivers.Add(std::make_shared<Receiver>(listener, session), listener->handle);
        return {};
    }));
    return handle;
}

int32_t MultiCast_DestroySession(int32_t handle)
{
    return WithReceiver(__func__, {}, handle, [&](const Receiver& receiver) {
        g_receivers.Remove(handle);
        receiver.session->Stop();
        return Status();
    });
}

int32_t MultiCast_SetMsgCallBack(int32_t handle, MultiCast_MsgCallBack callback, void* user)
{
    return WithReceiver(__func__, {}, handle, [&](const Receiver& receiver) {
        receiver.listener->onMessage.Set(callback, user);
        if (callback == nullptr)
        {
            receiver.session->AwaitDelivery();
        }
        return Status();
    });
}

int32_t MultiCast_SetDataCallBack(int32_t handle, MultiCast_DataCallBack callback, void* user)
{
    return WithReceiver(__func__, {}, handle, [&](const Receiver& receiver) {
        receiver.listener->onData.Set(callback, user);
        receiver.session->EnableData(callback != nullptr);
        if (callback == nullptr)
        {
            receiver.session->AwaitDelivery();
        }
        return Status();
    });
}

int32_t MultiCast_Start(int32_t handle, int32_t type, const char* stream)
{
    return WithReceiver(__func__, {type, stream}, handle,
                        [&](const Receiver& receiver) { return Start(*receiver.session, type, stream); });
}

int32_t MultiCast_Stop(int32_t handle)
{
    return WithReceiver(__func__, {}, handle, [](const Receiver& receiver) {
        receiver.session->Stop();
        return Status();
    });
}

int32_t MultiCast_GetLastError(int32_t)
{
    return Answer(LastFailure());
}
