#include "quorvid/sdk/kls.h"

#include "Base/Json.h"
#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Kls/Session.h"
#include "UrlClient/Client.h"

namespace
{

using Engine::Error;
using Engine::Status;
using Kls::CodeOf;
using Kls::CSession;
using UrlClient::Login;
using UrlClient::RecordingCall;
using UrlClient::TimeText;

/// The local ports for RTP over UDP; 0 for any.
struct PortRange
{
    uint16_t first = 0;
    uint16_t last = 0;
};

std::atomic<PortRange> g_udpPorts; ///< Set and read by the calls, under no lock.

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

Status TakeSettings(const char* settings)
{
    const Engine::Url text{.query = Base::TextOrEmpty(settings)};
    const int base = Base::StringUtil::LeadingInt(text.Flag("udp_port_base").value_or(""));
    const int count = Base::StringUtil::LeadingInt(text.Flag("udp_port_count").value_or(""));
    if (settings == nullptr || base < 0 || count < 0 || count > UINT16_MAX - base)
    {
        return Error::BadArgument;
    }
    g_udpPorts = PortRange{static_cast<uint16_t>(base), static_cast<uint16_t>(base + count)};
    return {};
}

Status CheckSessionParams(std::string_view text)
{
    const auto params = Base::ParseJson(text);
    if (!params)
    {
        return text.empty() ? Error::None : Error::BadArgument;
    }
    return Base::JsonMember(*params, "waterConfig").isNull() ? Error::None : Error::NotSupported;
}

[[nodiscard]] int32_t Play(std::string_view name, int32_t session, const RecordingCall& call)
{
    return WithSession(name, session, {call.url, call.firstTime, call.secondTime},
                       [&](CSession& open) { return open.PlayRecording(call); });
}

/// A call whose frames are stamped with the zone of its times.
template <typename Time>
[[nodiscard]] int32_t PlayByTime(std::string_view name, int32_t session, const char* url,
                                 const Engine::Account& account, const Time* begin, const Time* end, bool backward)
{
    const std::string beginText = TimeText(begin);
    const std::string endText = TimeText(end);
    const int zone = UrlClient::ZoneOf(UrlClient::IsGiven(beginText) ? beginText : endText);
    return Play(name, session, {url, account, beginText, endText, zone, backward, false, !backward});
}

template <typename Time>
[[nodiscard]] int32_t Seek(std::string_view name, int32_t session, const Time* begin, const Time* end,
                           const Engine::SeekRequest& changes = {})
{
    const std::string from = TimeText(begin);
    const std::string to = TimeText(end);
    return WithSession(name, session, {from, to}, [&](CSession& open) { return open.Seek(from, to, changes); });
}

} // namespace

// The library

int32_t KLSClient_SetCustomParams(const char* settings)
{
    return CodeOf(Engine::Call(__func__, {settings}, [&] { return TakeSettings(settings); }));
}

int32_t KLSClient_InitLibEx(int32_t reserved)
{
    return CodeOf(Engine::Call(__func__, {reserved}, [] { return Client().Start(); }));
}

int32_t KLSClient_FiniLib(void)
{
    return CodeOf(Engine::Call(__func__, {}, [] {
        g_udpPorts = PortRange{};
        return Client().End();
    }));
}

int32_t KLSClient_SetGlobalRtspTimeout(int32_t seconds)
{
    return CodeOf(Engine::Call(__func__, {seconds}, [&] { return Client().SetTimeout(seconds); }));
}

// Sessions

int32_t KLSClient_CreateSession(void)
{
    return Client().CreateSession(__func__, -1);
}

int32_t KLSClient_DestroySession(int32_t session)
{
    return CodeOf(Engine::Call(__func__, {}, [&] { return Client().DestroySession(session); }));
}

int32_t KLSClient_SetMsgCallBack(int32_t session, KLSMessageCallBack callback, void* user)
{
    return WithSession(__func__, session, {callback != nullptr},
                       [&](CSession& open) { return open.SetMessageCallback(callback, user); });
}

int32_t KLSClient_SetPsDataCallBack(int32_t session, KLSDataCallBack callback, void* user)
{
    return WithSession(__func__, session, {callback != nullptr},
                       [&](CSession& open) { return open.SetDataCallback(callback, user); });
}

int32_t KLSClient_SetSessionParams(int32_t session, const char* text, int32_t length)
{
    const std::string params = Base::BoundedText(text, std::max(length, 0));
    return WithSession(__func__, session, {params}, [&](CSession&) { return CheckSessionParams(params); });
}

int32_t KLSClient_SetRtspTimeout(int32_t session, int32_t seconds)
{
    return WithSession(__func__, session, {seconds}, [&](CSession& open) { return open.SetTimeout(seconds); });
}

int32_t KLSClient_GetLastError(int32_t /*session*/)
{
    return CodeOf(Engine::LastFailure());
}

int32_t KLSClient_GetLastExtInfo(int32_t /*session*/, char* buffer, int32_t size)
{
    return CodeOf(UrlClient::DescribeLastFailure(buffer, size));
}

// Streams

int32_t KLSClient_Start(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/, const char* user,
                        const char* password)
{
    return WithSession(__func__, session, {url}, [&](CSession& open) {
        const PortRange ports = g_udpPorts;
        return open.PlayLive(url, Login(user, password), ports.first, ports.last);
    });
}

int32_t KLSClient_PlayBackByTime(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/,
                                 const char* user, const char* password, const QVTime* begin, const QVTime* end)
{
    return PlayByTime(__func__, session, url, Login(user, password), begin, end, false);
}

int32_t KLSClient_PlayBackByTimeEx(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/,
                                   const char* user, const char* password, const char* begin, const char* end)
{
    return PlayByTime(__func__, session, url, Login(user, password), begin, end, false);
}

int32_t KLSClient_BackwardEx(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/,
                             const char* user, const char* password, const QVTime* end, const QVTime* begin)
{
    return PlayByTime(__func__, session, url, Login(user, password), begin, end, true);
}

int32_t KLSClient_BackwardEx2(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/,
                              const char* user, const char* password, const char* begin, const char* end)
{
    return PlayByTime(__func__, session, url, Login(user, password), begin, end, true);
}

int32_t KLSClient_DownLoad(int32_t session, const char* url, const char* /*module*/, int32_t /*method*/,
                           const char* user, const char* password, const QVTime* begin, const QVTime* end)
{
    return Play(__func__, session, {url, Login(user, password), TimeText(begin), TimeText(end)});
}

int32_t KLSClient_Stop(int32_t session)
{
    return WithSession(__func__, session, {}, [](CSession& open) {
        open.StopThumbnails();
        return open.Stop();
    });
}

int32_t KLSClient_ForceIFrame(int32_t session)
{
    return WithSession(__func__, session, {}, &CSession::RequestKeyFrame);
}

int32_t KLSClient_GetLossRate(int32_t session, double* rate)
{
    return WithSession(__func__, session, {}, [&](CSession& open) { return open.GetLossRate(rate); });
}

int32_t KLSClient_SendCustomParameter(int32_t session, const char* text)
{
    return WithSession(__func__, session, {text},
                       [&](CSession& open) { return text != nullptr ? open.TakeReport(text) : Error::BadArgument; });
}

// The control of a recording

int32_t KLSClient_Pause(int32_t session)
{
    return WithSession(__func__, session, {}, [](CSession& open) { return open.Pause(true); });
}

int32_t KLSClient_Resume(int32_t session)
{
    return WithSession(__func__, session, {}, [](CSession& open) { return open.Pause(false); });
}

int32_t KLSClient_ChangeRate(int32_t session, float rate)
{
    return WithSession(__func__, session, {Base::Format("%g", rate)}, [&](CSession& open) {
        return rate == KLS_RATE_TURN_BACKWARD ? open.Seek("", "", {.backward = true}) : open.ChangeRate(rate);
    });
}

int32_t KLSClient_OptimizedPlayBack(int32_t session, const KLSOptimizedPlayParam* mode)
{
    const KLSOptimizedPlayParam asked = mode != nullptr ? *mode : KLSOptimizedPlayParam{};
    const std::string from = TimeText(asked.DrawFrameTime);
    const std::string rate = Base::Format("%g", asked.fSpeed);
    return WithSession(__func__, session, {asked.iPlaybackMode, asked.iDrawFrame, from, rate}, [&](CSession& open) {
        const bool backward = asked.iPlaybackMode == KLS_PLAY_BACKWARD;
        const Status status =
            backward || asked.iPlaybackMode == KLS_PLAY_FORWARD ? open.ChangeRate(asked.fSpeed) : Error::BadArgument;
        const Engine::SeekRequest changes{.backward = backward,
                                          .keyFramesOnly = asked.iDrawFrame == KLS_DRAW_KEY_FRAMES};
        return status.Ok() ? open.Seek(from, "", changes) : status;
    });
}

int32_t KLSClient_RandomPlayByAbs(int32_t session, const QVTime* begin, const QVTime* end)
{
    return Seek(__func__, session, begin, end);
}

int32_t KLSClient_RandomPlayByAbsEx(int32_t session, const char* begin, const char* end)
{
    return Seek(__func__, session, begin, end);
}

int32_t KLSClient_BackwardRandomPlay(int32_t session, const QVTime* begin, const QVTime* end)
{
    return Seek(__func__, session, begin, end, {.backward = true});
}

int32_t KLSClient_BackwardRandomPlayEx(int32_t session, const char* begin, const char* end)
{
    return Seek(__func__, session, begin, end, {.backward = true});
}

int32_t KLSClient_SetExtractFrameEx(int32_t session, int32_t extract, const char* time, int32_t /*type*/)
{
    return Seek(__func__, session, time, "", {.keyFramesOnly = extract == 1});
}

int32_t KLSClient_SetTimeStamp(int32_t session, int32_t drag, const QVTime* time)
{
    const std::string text = TimeText(time);
    return WithSession(__func__, session, {drag, text}, [&](CSession& open) { return open.Drag(drag, text); });
}

// Thumbnails

int32_t KLSClient_StartVideoThumbnails(int32_t session, const char* url, const char* begin, const char* end)
{
    return WithSession(__func__, session, {url, begin, end},
                       [&](CSession& open) { return open.StartThumbnails(url, {}, TimeText(begin)); });
}

int32_t KLSClient_StartVideoThumbnailsEx(int32_t session, const char* url, const char* user, const char* password,
                                         const char* begin, const char* end)
{
    return WithSession(__func__, session, {url, begin, end}, [&](CSession& open) {
        return open.StartThumbnails(url, Login(user, password), TimeText(begin));
    });
}

int32_t KLSClient_GetVideoThumbnails(int32_t session, const char* time, char* buffer, uint32_t* size, bool /*wait*/)
{
    return WithSession(__func__, session, {time}, [&](CSession& open) {
        return open.GetThumbnail(Engine::PictureKind::KeyFrame, TimeText(time), buffer, size);
    });
}

int32_t KLSClient_GetVideoThumbnailsEx(int32_t session, int32_t type, const char* time, char* buffer, uint32_t* size,
                                       bool /*wait*/)
{
    const auto kind = type == KLS_THUMBNAIL_GOP ? Engine::PictureKind::Gop : Engine::PictureKind::KeyFrame;
    return WithSession(__func__, session, {type, time},
                       [&](CSession& open) { return open.GetThumbnail(kind, TimeText(time), buffer, size); });
}
