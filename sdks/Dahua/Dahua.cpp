#include "quorvid/sdk/dahua.h"

#include "Base/Singleton.h"
#include "Engine/Callback.h"
#include "Engine/CameraFolder.h"
#include "Engine/EntryPoint.h"
#include "Engine/HandleTable.h"
#include "Engine/Logins.h"
#include "Engine/Session.h"
#include "Engine/Times.h"

namespace
{

using namespace Engine;

constexpr ErrorCode kCodes[] = {
    {Error::NotInitialised, CLIENT_ERR_NOT_INITIALISED},
    {Error::BadHandle, CLIENT_ERR_BAD_HANDLE},
    {Error::NotLoggedIn, CLIENT_ERR_BAD_HANDLE},
    {Error::BadArgument, CLIENT_ERR_PARAMS},
    {Error::Unauthorized, CLIENT_ERR_LOGIN_REFUSED},
    {Error::Unreachable, CLIENT_ERR_LOGIN_REFUSED},
    {Error::UnknownCamera, CLIENT_ERR_NO_CAMERA},
    {Error::NoCameraFolder, CLIENT_ERR_NO_CAMERA},
    {Error::NoVideo, CLIENT_ERR_NO_CAMERA},
    {Error::NoRecording, CLIENT_ERR_NO_RECORDING},
};

constexpr uint32_t kWholeRange = 100; ///< The total that a position is a part of.

struct LiveStream
{
    std::shared_ptr<CCallback<CLIENT_RealDataCallBack>> onData;
    std::shared_ptr<CSession> session;
};

auto& g_logins = Base::singleton<CLogins>::instance();
auto& g_liveStreams = Base::singleton<CHandleTable<LiveStream>>::instance();
auto& g_playBacks = Base::singleton<CHandleTable<CSession>>::instance();

/// The data type under which an event goes to a data callback, if it does.
std::optional<uint32_t> DataTypeOf(const Event& event)
{
    switch (event.kind)
    {
    case EventKind::Data:
        return CLIENT_DATA_RAW;
    case EventKind::TestBlock:
        return event.type;
    default:
        return std::nullopt;
    }
}

std::optional<int64_t> ReadTime(const DahuaTime& time)
{
    const auto field = [](uint32_t value) { return static_cast<int>(value); };
    return ToTime({field(time.year), field(time.month), field(time.day), field(time.hour), field(time.minute),
                   field(time.second)},
                  CamerasZone());
}

/// The frame of a call that opens a stream under a login. It answers the stream's handle, or 0.
int64_t Open(std::string_view name, std::initializer_list<Argument> arguments, int64_t login,
             const std::function<Status(int32_t handle)>& open)
{
    const int32_t handle = NewHandle();
    const Status result = Call(name, arguments, [&] {
        const Status status = g_logins.Check(login);
        return status.Ok() ? open(handle) : status;
    });
    return result.Ok() ? handle : 0;
}

Status OpenLive(int32_t handle, int32_t channel)
{
    const auto onData = std::make_shared<CCallback<CLIENT_RealDataCallBack>>();
    const auto session = CSession::Create([=](Event& event) {
        if (const std::optional<uint32_t> type = DataTypeOf(event))
        {
            (*onData)(handle, *type, event.bytes.data(), event.Size(), 0);
        }
    });
    const Status status = session->OpenLive(std::to_string(channel));
    if (status.Ok())
    {
        g_liveStreams.Add(std::make_shared<LiveStream>(onData, session), handle);
    }
    return status;
}

Status SetLiveCallBack(int64_t handle, CLIENT_RealDataCallBack callback, void* user, uint32_t typeMask)
{
    const auto stream = g_liveStreams.Find(handle);
    if (!stream)
    {
        return Error::BadHandle;
    }
    if (callback != nullptr && (typeMask & (1U << CLIENT_DATA_RAW)) != 0)
    {
        stream->onData->Set(callback, user);
        stream->session->EnableData(true);
    }
    else
    {
        stream->session->EnableData(false);
        stream->session->AwaitDelivery();
    }
    return {};
}

Status OpenPlayBack(int32_t handle, int32_t channel, const DahuaPlayBackIn& in)
{
    const PlayRequest request{.camera = std::to_string(channel),
                              .beginMs = ReadTime(in.begin),
                              .endMs = ReadTime(in.end),
                              .backward = in.backward == 1};
    if (!request.beginMs || !request.endMs || in.onData == nullptr)
    {
        return Error::BadArgument;
    }
    const auto session = CSession::Create([handle, in](Event& event) {
        if (const std::optional<uint32_t> type = DataTypeOf(event))
        {
            in.onData(handle, *type, event.bytes.data(), event.Size(), in.dataUser);
        }
        else if (event.kind == EventKind::End && in.onPosition != nullptr)
        {
            in.onPosition(handle, kWholeRange, CLIENT_POSITION_COMPLETE, in.positionUser);
        }
    });
    const Status status = session->OpenRecording(request);
    if (status.Ok())
    {
        g_playBacks.Add(session, handle);
        session->EnableData(true);
    }
    return status;
}

Status Stop(const std::shared_ptr<CSession>& session)
{
    if (!session)
    {
        return Error::BadHandle;
    }
    session->Stop();
    return {};
}

/// The folder sends as fast as the stream is taken, which serves every speed.
[[nodiscard]] int32_t ChangeSpeed(std::string_view name, int64_t handle)
{
    return Call(name, {}, [&] { return g_playBacks.Find(handle) ? Error::None : Error::BadHandle; }).Ok();
}

} // namespace

int32_t CLIENT_Init(void*, uint64_t)
{
    return Call(__func__, {}, [] { return g_logins.Init(); }).Ok();
}

void CLIENT_Cleanup()
{
    // The call answers nothing: a failure is the thread's last one.
    static_cast<void>(Call(__func__, {}, [] {
        const Status status = g_logins.Fini();
        StopAllSessions();
        g_liveStreams.RemoveAll();
        g_playBacks.RemoveAll();
        return status;
    }));
}

uint32_t CLIENT_GetLastError()
{
    const int32_t code = LastFailure().Code(kCodes, CLIENT_ERR_FAILED);
    return code != 0 ? CLIENT_ERROR_FLAG | static_cast<uint32_t>(code) : 0;
}

int64_t CLIENT_LoginWithHighLevelSecurity(const char* address, const char* user, const char* password)
{
    int32_t login = 0;
    return Call(__func__, {address, user}, [&] { return g_logins.LogIn(address, user, password, login); }).Ok() ? login
                                                                                                                : 0;
}

int32_t CLIENT_Logout(int64_t login)
{
    return Call(__func__, {login}, [&] { return g_logins.LogOut(login); }).Ok();
}

int64_t CLIENT_RealPlayEx(int64_t login, int32_t channel, uint64_t, int32_t playType)
{
    return Open(__func__, {channel, playType}, login, [&](int32_t handle) { return OpenLive(handle, channel); });
}

int32_t CLIENT_SetRealDataCallBackEx(int64_t handle, CLIENT_RealDataCallBack callback, void* user, uint32_t typeMask)
{
    return Call(__func__, {typeMask}, [&] { return SetLiveCallBack(handle, callback, user, typeMask); }).Ok();
}

int32_t CLIENT_SetRealDataCallBackEx2(int64_t handle, CLIENT_RealDataCallBack callback, void* user, uint32_t typeMask)
{
    return Call(__func__, {typeMask}, [&] { return SetLiveCallBack(handle, callback, user, typeMask); }).Ok();
}

int32_t CLIENT_StopRealPlayEx(int64_t handle)
{
    const auto stop = [&] {
        const auto stream = g_liveStreams.Remove(handle);
        return Stop(stream ? stream->session : nullptr);
    };
    return Call(__func__, {}, stop).Ok();
}

int64_t CLIENT_PlayBackByTimeEx2(int64_t login, int32_t channel, const DahuaPlayBackIn* in, DahuaPlayBackOut*)
{
    return Open(__func__, {channel, in ? in->backward : 0}, login,
                [&](int32_t handle) { return in ? OpenPlayBack(handle, channel, *in) : Error::BadArgument; });
}

int32_t CLIENT_PausePlayBack(int64_t handle, int32_t pause)
{
    const auto hold = [&] {
        const auto session = g_playBacks.Find(handle);
        return session ? session->Pause(pause != 0) : Error::BadHandle;
    };
    return Call(__func__, {pause}, hold).Ok();
}

int32_t CLIENT_NormalPlayBack(int64_t handle)
{
    return ChangeSpeed(__func__, handle);
}

int32_t CLIENT_FastPlayBack(int64_t handle)
{
    return ChangeSpeed(__func__, handle);
}

int32_t CLIENT_SlowPlayBack(int64_t handle)
{
    return ChangeSpeed(__func__, handle);
}

int32_t CLIENT_StopPlayBack(int64_t handle)
{
    return Call(__func__, {}, [&] { return Stop(g_playBacks.Remove(handle)); }).Ok();
}
