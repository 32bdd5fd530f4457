#include "quorvid/sdk/rivlet.h"

#include "Base/Json.h"
#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Engine/Callback.h"
#include "UrlClient/Client.h"

#include <algorithm>

namespace
{

using Engine::Error;
using Engine::EventKind;
using Engine::Status;
using UrlClient::Login;
using UrlClient::RecordingCall;
using UrlClient::TimeText;

constexpr Engine::ErrorCode kCodes[] = {
    {Error::BadArgument, RIVLET_ERR_PARAMETER},    {Error::BadHandle, RIVLET_ERR_SESSION},
    {Error::WrongState, RIVLET_ERR_ORDER},         {Error::NotInitialised, RIVLET_ERR_ORDER},
    {Error::NotSupported, RIVLET_ERR_UNSUPPORTED}, {Error::Unauthorized, RIVLET_ERR_LOGIN},
    {Error::UnknownCamera, RIVLET_ERR_NO_CAMERA},  {Error::NoCameraFolder, RIVLET_ERR_NO_CAMERA},
    {Error::NoVideo, RIVLET_ERR_NO_VIDEO},         {Error::NoRecording, RIVLET_ERR_NO_RECORDING},
    {Error::Timeout, RIVLET_ERR_TIMEOUT},
};

constexpr std::pair<int32_t, const char*> kTexts[] = {
    {RIVLET_ERR_PARAMETER, "bad argument"},
    {RIVLET_ERR_SESSION, "no such session"},
    {RIVLET_ERR_ORDER, "call out of order"},
    {RIVLET_ERR_UNSUPPORTED, "not supported"},
    {RIVLET_ERR_LOGIN, "login refused"},
    {RIVLET_ERR_NO_CAMERA, "no such camera"},
    {RIVLET_ERR_NO_VIDEO, "no H.264 or H.265 video"},
    {RIVLET_ERR_NO_RECORDING, "nothing recorded"},
    {RIVLET_ERR_NETWORK, "network failure"},
    {RIVLET_ERR_TIMEOUT, "time-out"},
    {RIVLET_MSG_STREAM_BROKEN, "stream broken"},
    {RIVLET_MSG_SERVER_ERROR, "server error"},
};

[[nodiscard]] int32_t CodeOf(const Status& status)
{
    return status.Code(kCodes, RIVLET_ERR_NETWORK);
}

class CSession final : public UrlClient::CClientSession
{
public:
    using CClientSession::CClientSession;

    Status SetMessageCallback(RivletMessageCallBack callback, void* user) { return Set(m_onMessage, callback, user); }
    Status SetStreamCallback(RivletDataCallBack callback, void* user) { return Set(m_onStream, callback, user); }
    Status SetThumbnailCallback(RivletDataCallBack callback, void* user) { return Set(m_onThumbnail, callback, user); }

    Status Download(RecordingCall call)
    {
        call.keyFramesOnly = m_onThumbnail.IsSet();
        if (call.keyFramesOnly)
        {
            static_cast<void>(Stop()); // A stop always succeeds.
        }
        return PlayRecording(call);
    }

private:
    template <typename Function>
    Status Set(Engine::CCallback<Function>& target, Function callback, void* user)
    {
        target.Set(callback, user);
        return CallbackChanged(callback == nullptr);
    }

    bool TakesData() const override { return m_onStream.IsSet() || m_onThumbnail.IsSet(); }

    void Deliver(const Stream& /*stream*/, Engine::Event& event) override
    {
        if (const std::optional<int32_t> dataType = UrlClient::DataTypeOf(event))
        {
            (m_onThumbnail.IsSet() ? m_onThumbnail : m_onStream)
                .CallWithUserSecond(Handle(), *dataType, event.bytes.data(), static_cast<int32_t>(event.Size()));
        }
        else if (event.kind == EventKind::Broken)
        {
            const int32_t code = CodeOf(event.failure);
            m_onMessage.CallWithUserSecond(Handle(), RIVLET_MSG_STREAM_BROKEN, &code);
        }
        else if (event.kind == EventKind::TestMessage)
        {
            m_onMessage.CallWithUserSecond(Handle(), event.type, &event.value);
        }
    }

    Engine::CCallback<RivletMessageCallBack> m_onMessage;
    Engine::CCallback<RivletDataCallBack> m_onStream;
    Engine::CCallback<RivletDataCallBack> m_onThumbnail;
};

UrlClient::CClient<CSession>& Client()
{
    return Base::singleton<UrlClient::CClient<CSession>>::instance();
}

[[nodiscard]] int32_t WithSession(std::string_view name, int32_t session,
                                  std::initializer_list<Engine::Argument> arguments,
                                  const std::function<Status(CSession&)>& body)
{
    return CodeOf(Client().Call(name, session, arguments, body));
}

[[nodiscard]] int32_t Play(std::string_view name, int32_t session, const RecordingCall& call)
{
    return WithSession(name, session, {call.url, call.firstTime, call.secondTime},
                       [&](CSession& open) { return open.PlayRecording(call); });
}

[[nodiscard]] int32_t Seek(std::string_view name, int32_t session, const std::string& from, const std::string& to,
                           const Engine::SeekRequest& changes = {})
{
    return WithSession(name, session, {from, to}, [&](CSession& open) { return open.Seek(from, to, changes); });
}

} // namespace

// The library

int32_t Rivlet_InitLib(void)
{
    return CodeOf(Engine::Call(__func__, {}, [] { return Client().Start(); }));
}

int32_t Rivlet_FiniLib(void)
{
    return CodeOf(Engine::Call(__func__, {}, [] { return Client().End(); }));
}

int32_t Rivlet_SetGlobalRtspTimeout(int32_t seconds)
{
    return CodeOf(Engine::Call(__func__, {seconds}, [&] { return Client().SetTimeout(seconds); }));
}

const char* Rivlet_GetErrMsgByErrCode(int32_t code)
{
    const auto* const row = std::ranges::find(kTexts, code, &std::pair<int32_t, const char*>::first);
    return row != std::end(kTexts) ? row->second : "unknown";
}

// Sessions

int32_t Rivlet_CreateSession(void)
{
    return Client().CreateSession(__func__, -1);
}

int32_t Rivlet_DestroySession(int32_t session)
{
    return CodeOf(Engine::Call(__func__, {}, [&] { return Client().DestroySession(session); }));
}

int32_t Rivlet_SetMsgCallBack(int32_t session, RivletMessageCallBack callback, void* user)
{
    return WithSession(__func__, session, {callback != nullptr},
                       [&](CSession& open) { return open.SetMessageCallback(callback, user); });
}

int32_t Rivlet_SetPsDataCallBack(int32_t session, RivletDataCallBack callback, void* user)
{
    return WithSession(__func__, session, {callback != nullptr},
                       [&](CSession& open) { return open.SetStreamCallback(callback, user); });
}

int32_t Rivlet_SetDataCallBack(int32_t session, RivletDataCallBack callback, void* user)
{
    return WithSession(__func__, session, {callback != nullptr},
                       [&](CSession& open) { return open.SetThumbnailCallback(callback, user); });
}

int32_t Rivlet_SetSessionParams(int32_t session, const char* text, int32_t length)
{
    const std::string params = Base::BoundedText(text, std::max(length, 0));
    return WithSession(__func__, session, {params},
                       [&](CSession&) { return Base::ParseJson(params) ? Error::None : Error::BadArgument; });
}

int32_t Rivlet_SetRtspTimeout(int32_t session, int32_t seconds)
{
    return WithSession(__func__, session, {seconds}, [&](CSession& open) { return open.SetTimeout(seconds); });
}

int32_t Rivlet_GetLastErrorDescribe(int32_t /*session*/, char* buffer, int32_t size)
{
    return CodeOf(UrlClient::DescribeLastFailure(buffer, size));
}

// Streams

int32_t Rivlet_Start(int32_t session, int32_t /*reserved*/, const char* url, const char* /*module*/, int32_t /*method*/,
                     const char* user, const char* password)
{
    return WithSession(__func__, session, {url},
                       [&](CSession& open) { return open.PlayLive(url, Login(user, password)); });
}

int32_t Rivlet_PlayBackByTime(int32_t session, int32_t /*reserved*/, const char* url, const char* /*module*/,
                              int32_t /*method*/, const char* user, const char* password, const QVTime* begin,
                              const QVTime* end)
{
    return Play(__func__, session, {url, Login(user, password), TimeText(begin), TimeText(end)});
}

int32_t Rivlet_BackwardEx(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/,
                          const char* user, const char* password, const QVTime* end, const QVTime* begin)
{
    return Play(__func__, session, {url, Login(user, password), TimeText(begin), TimeText(end), std::nullopt, true});
}

int32_t Rivlet_DownLoad(int32_t session, int32_t /*reserved*/, const char* url, const char* /*module*/,
                        int32_t /*method*/, const char* user, const char* password, const QVTime* begin,
                        const QVTime* end)
{
    const RecordingCall call{url, Login(user, password), TimeText(begin), TimeText(end)};
    return WithSession(__func__, session, {url, call.firstTime, call.secondTime},
                       [&](CSession& open) { return open.Download(call); });
}

int32_t Rivlet_Stop(int32_t session)
{
    return WithSession(__func__, session, {}, &CSession::Stop);
}

int32_t Rivlet_ForceIFrame(int32_t session)
{
    return WithSession(__func__, session, {}, &CSession::RequestKeyFrame);
}

// The control of a recording

int32_t Rivlet_Pause(int32_t session)
{
    return WithSession(__func__, session, {}, [](CSession& open) { return open.Pause(true); });
}

int32_t Rivlet_Resume(int32_t session)
{
    return WithSession(__func__, session, {}, [](CSession& open) { return open.Pause(false); });
}

int32_t Rivlet_ChangeRate(int32_t session, float rate)
{
    return WithSession(__func__, session, {Base::Format("%g", rate)},
                       [&](CSession& open) { return open.ChangeRate(rate); });
}

int32_t Rivlet_RandomPlayByAbs(int32_t session, const QVTime* begin, const QVTime* end)
{
    return Seek(__func__, session, TimeText(begin), TimeText(end));
}

int32_t Rivlet_RandomPlayByAbsEx(int32_t session, const char* begin, const char* end)
{
    return Seek(__func__, session, TimeText(begin), TimeText(end));
}

int32_t Rivlet_BackwardRandomPlay(int32_t session, const QVTime* begin, const QVTime* end)
{
    return Seek(__func__, session, TimeText(begin), TimeText(end), {.backward = true});
}

int32_t Rivlet_SetExtractFrame(int32_t session, int32_t extract)
{
    return Seek(__func__, session, "", "", {.keyFramesOnly = extract == 1});
}

int32_t Rivlet_SetExtractFrameEx(int32_t session, int32_t extract, const QVTime* time, int32_t /*type*/)
{
    return Seek(__func__, session, TimeText(time), "", {.keyFramesOnly = extract == 1});
}

int32_t Rivlet_SetTimeStamp(int32_t session, int32_t drag, const QVTime* time)
{
    const std::string text = TimeText(time);
    return WithSession(__func__, session, {drag, text}, [&](CSession& open) { return open.Drag(drag, text); });
}
