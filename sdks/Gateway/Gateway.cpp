#include "quorvid/sdk/gateway.h"

#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Engine/Callback.h"
#include "UrlClient/Client.h"

namespace
{

using Engine::Error;
using Engine::EventKind;
using Engine::Status;
using UrlClient::TimeText;

constexpr Engine::ErrorCode kCodes[] = {
    {Error::BadArgument, PXG_ERR_PARAMETER},    {Error::BadHandle, PXG_ERR_SESSION},
    {Error::WrongState, PXG_ERR_ORDER},         {Error::NotSupported, PXG_ERR_UNSUPPORTED},
    {Error::Unauthorized, PXG_ERR_LOGIN},       {Error::UnknownCamera, PXG_ERR_NO_CAMERA},
    {Error::NoCameraFolder, PXG_ERR_NO_CAMERA}, {Error::NoVideo, PXG_ERR_NO_VIDEO},
    {Error::NoRecording, PXG_ERR_NO_RECORDING}, {Error::Timeout, PXG_ERR_TIMEOUT},
};

[[nodiscard]] int32_t CodeOf(const Status& status)
{
    return status.Code(kCodes, PXG_ERR_NETWORK);
}

class CSession final : public UrlClient::CClientSession
{
public:
    using CClientSession::CClientSession;

    /// `Request` is the record of either start call.
    template <typename Request>
    Status Start(const Request* request)
    {
        if (request == nullptr || request->pDataCallBack == nullptr)
        {
            return Error::BadArgument;
        }
        if (CurrentStream().session)
        {
            return Error::WrongState;
        }
        m_onMessage.Set(request->pMsgCallBack, request->pUser);
        m_onData.Set(request->pDataCallBack, request->pUser);

        const UrlClient::RecordingCall call{request->pUrl, UrlClient::Login(request->pUserName, request->pPassword),
                                            TimeText(&request->stStream.stBeginTime),
                                            TimeText(&request->stStream.stEndTime)};
        const bool recorded = UrlClient::IsGiven(call.firstTime) || UrlClient::IsGiven(call.secondTime);
        return recorded ? PlayRecording(call) : PlayLive(call.url, call.account);
    }

private:
    bool TakesData() const override { return m_onData.IsSet(); }

    void Deliver(const Stream& /*stream*/, Engine::Event& event) override
    {
        constexpr int32_t kBroken = PXG_STREAM_BROKEN;

        if (const std::optional<int32_t> dataType = UrlClient::DataTypeOf(event))
        {
            const PxgBlock block{event.bytes.data(), static_cast<int32_t>(event.Size())};
            m_onData(Handle(), *dataType, &block);
        }
        else if (event.kind == EventKind::Broken)
        {
            m_onMessage(PXG_MSG_STREAM, &kBroken);
        }
        else if (event.kind == EventKind::TestMessage)
        {
            m_onMessage(event.type, &event.value);
        }
    }

    Engine::CCallback<PxgMessageCallBack> m_onMessage;
    Engine::CCallback<PxgDataCallBack> m_onData;
};

struct GatewayClient : UrlClient::CClient<CSession>
{
    GatewayClient() { static_cast<void>(Start()); } // A start always succeeds.
};

GatewayClient& Client()
{
    return Base::singleton<GatewayClient>::instance();
}

[[nodiscard]] int32_t WithSession(std::string_view name, PxgSession session,
                                  std::initializer_list<Engine::Argument> arguments,
                                  const std::function<Status(CSession&)>& body)
{
    return CodeOf(Client().Call(name, session, arguments, body));
}

} // namespace

PxgSession Rivlet_CreateSession(void)
{
    return Client().CreateSession(__func__, 0);
}

int32_t Rivlet_DestroySession(PxgSession session)
{
    return CodeOf(Engine::Call(__func__, {}, [&] { return Client().DestroySession(session); }));
}

int32_t Rivlet_SetContextEx(PxgSession session, const char* key, const char* value, uint32_t length)
{
    return WithSession(__func__, session, {key, Base::BoundedText(value, length)}, [&](CSession&) {
        return key != nullptr && value != nullptr ? Error::None : Error::BadArgument;
    });
}

int32_t Rivlet_StartStream(PxgSession session, const PxgPlayRequest* request)
{
    return WithSession(__func__, session, {}, [&](CSession& open) { return open.Start(request); });
}

int32_t Rivlet_StartStream_Downplat(PxgSession session, const PxgDownplatRequest* request)
{
    return WithSession(__func__, session, {}, [&](CSession& open) { return open.Start(request); });
}

int32_t Rivlet_StopStream(PxgSession session)
{
    return WithSession(__func__, session, {}, &CSession::Stop);
}

int32_t Rivlet_StopStreamEx(PxgSession session)
{
    return WithSession(__func__, session, {}, &CSession::Stop);
}

int32_t Rivlet_StopStreamDownplat(PxgSession session)
{
    return WithSession(__func__, session, {}, &CSession::Stop);
}

int32_t Rivlet_ForceIFrame(PxgSession session)
{
    return WithSession(__func__, session, {}, &CSession::RequestKeyFrame);
}

int32_t Rivlet_Pause(PxgSession session)
{
    return WithSession(__func__, session, {}, [](CSession& open) { return open.Pause(true); });
}

int32_t Rivlet_Resume(PxgSession session)
{
    return WithSession(__func__, session, {}, [](CSession& open) { return open.Pause(false); });
}

int32_t Rivlet_SetScale(PxgSession session, double rate)
{
    return WithSession(__func__, session, {Base::Format("%g", rate)},
                       [&](CSession& open) { return open.ChangeRate(rate); });
}

int32_t Rivlet_SeekByAbsTime(PxgSession session, const QVTime* begin, const QVTime* end)
{
    const std::string from = TimeText(begin);
    const std::string to = TimeText(end);
    return WithSession(__func__, session, {from, to}, [&](CSession& open) { return open.Seek(from, to); });
}
