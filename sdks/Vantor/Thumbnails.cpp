/*
 * Serves requests for the thumbnails of a time span and reports data and status through one
 * callback. The stream is made with a Receiver as its sink, so OpenStream starts it at once, and
 * the Receiver turns an event into a data record or a status code. A span without a recording
 * still gives the host a handle, and the failure comes as a status. The final status does not
 * remove the handle; LNK_DEV_StopRemoteConfig does.
 */
#include "Vantor/Device.h"

using namespace Vantor;

namespace
{

// As an int64_t it makes the interval a 64-bit product: 10 seconds become 10000.
constexpr int64_t kMsPerSecond = 1000;

/// Passes a request's results to the host.
struct Receiver
{
    LNK_DEV_ConfigCallBack callback;
    void* user;

    // The callback gets the address of a parameter, so the host must copy the status before it
    // returns.
    void SendStatus(uint32_t status) const { callback(LNK_DEV_CONFIG_STATUS, &status, sizeof(status), user); }

    void SendData(int32_t type, Engine::Event& event) const
    {
        // The record lives on the stack and points into the event's bytes, so both are good only
        // during the callback.
        LNK_DEV_THUMBNAIL result{
            .byDataType = static_cast<uint8_t>(type), .dwDataSize = event.Size(), .pData = event.bytes.data()};
        callback(LNK_DEV_CONFIG_DATA, &result, sizeof(result), user);
    }

    void operator()(Engine::Event& event) const
    {
        // Kinds without a case, such as a new position, are dropped without a word to the host.
        switch (event.kind)
        {
        case Engine::EventKind::Head:
            return SendData(LNK_DEV_THUMBNAIL_HEAD, event);
        case Engine::EventKind::Data:
            return SendData(LNK_DEV_THUMBNAIL_KEY_FRAME, event);
        case Engine::EventKind::TestBlock:
            return SendData(event.type, event);
        case Engine::EventKind::End:
            return SendStatus(LNK_DEV_STATUS_SUCCESS);
        case Engine::EventKind::Broken:
            return SendStatus(LNK_DEV_STATUS_FIRST_EXCEPTION);
        case Engine::EventKind::TestMessage:
            return SendStatus(static_cast<uint32_t>(event.type));
        default:
            return;
        }
    }
};

Status OpenThumbnails(const LNK_DEV_THUMBNAIL_REQUEST& request, const Receiver& receiver,
                      std::shared_ptr<CStream>& stream)
{
    const auto beginMs = ToTime(request.struStartTime);
    const auto endMs = ToTime(request.struStopTime);
    // The callback is required here, unlike for a live stream, because no call can set one later.
    if (!beginMs || !endMs || receiver.callback == nullptr)
    {
        return Error::BadArgument;
    }
    // The receiver is returned by value, so the session holds its own copy after this function's
    // references are gone.
    stream = std::make_shared<CStream>(StreamKind::Thumbnails, [&](int32_t /*handle*/) { return receiver; });
    const Status status =
        stream->Session().OpenThumbnails({CameraName(request.struCamera), *beginMs, *endMs,
                                          request.dwIntervalTime * kMsPerSecond, ZoneOf(request.struStartTime)});
    // Other outcomes, success included, go back as they are.
    if (status.GetError() != Error::NoRecording)
    {
        return status;
    }
    // The OK below makes OpenStream keep the stream and answer its handle. The task copies the
    // receiver, since it may run after this function has returned.
    stream->Session().Post([receiver] { receiver.SendStatus(LNK_DEV_STATUS_FAILED); });
    return {};
}

} // namespace

int32_t LNK_DEV_StartRemoteConfig(int32_t iUserID, uint32_t dwCommand, const void* pRequest, uint32_t dwRequestSize,
                                  LNK_DEV_ConfigCallBack fnResult, void* pUser)
{
    const auto* given = RecordIn<LNK_DEV_THUMBNAIL_REQUEST>(pRequest, dwRequestSize);
    const auto request = given != nullptr ? *given : LNK_DEV_THUMBNAIL_REQUEST{}; // Whose times are refused.
    return OpenStream(__func__,
                      {dwCommand, CameraName(request.struCamera), ToTime(request.struStartTime).value_or(-1),
                       ToTime(request.struStopTime).value_or(-1), request.dwIntervalTime},
                      iUserID, [&](auto& stream) {
                          // Another command leaves the stream null, which OpenStream does not
                          // touch after a failure.
                          return dwCommand == LNK_DEV_GET_THUMBNAILS
                                     ? OpenThumbnails(request, {fnResult, pUser}, stream)
                                     : Error::NotSupported;
                      });
}

LNK_DEV_BOOL LNK_DEV_StopRemoteConfig(int32_t iHandle)
{
    return StopStream(__func__, iHandle, StreamKind::Thumbnails);
}
