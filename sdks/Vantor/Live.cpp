/*
 * Opens and stops live streams and answers the calls that act on them or their camera. Both ways
 * to start lead to OpenLive, and either stop call ends a stream from either start, since both look
 * for the same kind. The channel number in decimal is the camera's name. Blocks go to the callback
 * given at the start or to one set later, and without one the stream is open but sends none.
 */
#include "Engine/CameraFolder.h"
#include "Vantor/Device.h"

using namespace Vantor;

namespace
{

// A template because the two request records are separate types; the channel is the one field it
// reads.
template <typename Request>
Status OpenLive(const Request* request, LNK_DEV_DataCallBack callback, void* user, std::shared_ptr<CStream>& stream)
{
    if (request == nullptr)
    {
        return Error::BadArgument;
    }
    stream = std::make_shared<CStream>(StreamKind::Live);
    // Set before the stream opens, so the receiver is known when OpenStream calls Start. A null
    // callback is no error here, as LNK_DEV_SetRealDataCallBackEx can supply one later.
    stream->SetCallback(callback, user);
    return stream->Session().OpenLive(std::to_string(request->lChannel));
}

// Run through CallOnStream, so a wrong handle still gives BadHandle and only an open live stream
// gets NotSupported.
Status RefuseEffects(CStream& /*stream*/)
{
    return Error::NotSupported;
}

} // namespace

int32_t LNK_DEV_RealPlay_V40(int32_t iUserID, const LNK_DEV_LIVE_REQUEST* pRequest, LNK_DEV_DataCallBack fnData,
                             void* pUser)
{
    // The copy only feeds the argument list. The original pointer goes on to OpenLive, which
    // refuses a null one.
    const auto shown = pRequest != nullptr ? *pRequest : LNK_DEV_LIVE_REQUEST{};
    return OpenStream(__func__, {shown.lChannel, shown.iStreamType, shown.iProtocolType, shown.byReconnectMode},
                      iUserID, [&](auto& stream) { return OpenLive(pRequest, fnData, pUser, stream); });
}

int32_t LNK_DEV_ZeroStartPlay(int32_t iUserID, const LNK_DEV_ZERO_REQUEST* pRequest, LNK_DEV_DataCallBack fnData,
                              void* pUser, LNK_DEV_BOOL /*bWaitForConnect*/)
{
    const auto shown = pRequest != nullptr ? *pRequest : LNK_DEV_ZERO_REQUEST{};
    return OpenStream(__func__, {shown.lChannel, static_cast<uint32_t>(shown.lLinkMode)}, iUserID,
                      [&](auto& stream) { return OpenLive(pRequest, fnData, pUser, stream); });
}

LNK_DEV_BOOL LNK_DEV_SetRealDataCallBackEx(int32_t iHandle, LNK_DEV_DataCallBack fnData, void* pUser)
{
    return CallOnStream(__func__, {fnData != nullptr}, iHandle, StreamKind::Live, [&](CStream& stream) {
        // With a null fnData this returns after the wait for a block that is on its way.
        stream.SetCallback(fnData, pUser);
        return Status();
    });
}

LNK_DEV_BOOL LNK_DEV_StopRealPlay(int32_t iHandle)
{
    return StopStream(__func__, iHandle, StreamKind::Live);
}

LNK_DEV_BOOL LNK_DEV_ZeroStopPlay(int32_t iHandle)
{
    return StopStream(__func__, iHandle, StreamKind::Live);
}

LNK_DEV_BOOL LNK_DEV_ClientGetVideoEffect(int32_t iHandle, int32_t* /*pBright*/, int32_t* /*pContrast*/,
                                          int32_t* /*pSaturation*/, int32_t* /*pHue*/)
{
    return CallOnStream(__func__, {}, iHandle, StreamKind::Live, RefuseEffects);
}

LNK_DEV_BOOL LNK_DEV_ClientSetVideoEffect(int32_t iHandle, int32_t iBright, int32_t iContrast, int32_t iSaturation,
                                          int32_t iHue)
{
    return CallOnStream(__func__, {iBright, iContrast, iSaturation, iHue}, iHandle, StreamKind::Live, RefuseEffects);
}

LNK_DEV_BOOL LNK_DEV_RemoteControl(int32_t iUserID, uint32_t dwCommand, const void* pRequest, uint32_t dwRequestSize)
{
    // Null when the buffer is missing or too short. That is not refused until the login and the
    // command have been checked.
    const auto* request = RecordIn<LNK_DEV_KEY_FRAME_REQUEST>(pRequest, dwRequestSize);
    const auto shown = request != nullptr ? *request : LNK_DEV_KEY_FRAME_REQUEST{};
    return Call(__func__, {dwCommand, shown.lChannel, shown.byStreamType}, [&]() -> Status {
        if (Status login = TheDevice().logins.Check(iUserID); !login.Ok())
        {
            return login;
        }
        // The command decides first: an unknown one gives NotSupported even with a short buffer,
        // and BadArgument is left for a key frame request without its record.
        if (dwCommand != LNK_DEV_MAKE_KEY_FRAME || request == nullptr)
        {
            return dwCommand != LNK_DEV_MAKE_KEY_FRAME ? Error::NotSupported : Error::BadArgument;
        }
        // The camera's next key frame meets the request.
        return Engine::FindCamera(std::to_string(request->lChannel)) ? Error::None : Engine::MissingCamera();
    });
}
