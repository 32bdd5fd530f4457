/*
 * Serves downloads by URL: a request opens a recording whose bytes go to the host's callback until
 * the host stops it. The sink is fixed when the stream is made, so OpenStream starts the data at
 * once. The end and a failure are not sent to the callback; the host polls for them with
 * LNK_DEV_GetDownloadState.
 */
#include "Base/StringUtil.h"
#include "Engine/CameraFolder.h"
#include "Engine/Times.h"
#include "Vantor/Device.h"

using namespace Vantor;

namespace
{

Engine::CSession::Sink MakeSink(int32_t handle, LNK_DEV_DownloadCallBack callback, void* user)
{
    // Captures by value, because the sink is still called after the request record has gone out of
    // scope.
    return [=](Engine::Event& event) {
        if (event.kind == Engine::EventKind::Data || event.kind == Engine::EventKind::TestBlock)
        {
            const LNK_DEV_DOWNLOAD_BLOCK block{.pData = event.bytes.data(), .dwDataSize = event.Size()};
            callback(handle, &block, user);
        }
    };
}

Status OpenDownload(const LNK_DEV_DOWNLOAD_REQUEST& request, std::shared_ptr<CStream>& stream)
{
    const auto url = Engine::ParseUrl(Base::BoundedText(request.szUrl));
    // A URL without seekTime is accepted, but one whose seekTime cannot be parsed is a
    // BadArgument.
    const auto seekText = url ? url->Flag("seekTime") : std::nullopt;
    const auto seekTime = seekText ? Engine::ParseTime(*seekText, Engine::CamerasZone()) : std::nullopt;
    if (!url || request.fnData == nullptr || (seekText && !seekTime))
    {
        return Error::BadArgument;
    }
    if (!url->IsLocal())
    {
        return Error::NotSupported;
    }
    stream = std::make_shared<CStream>(StreamKind::Download,
                                       [&](int32_t handle) { return MakeSink(handle, request.fnData, request.pUser); });
    // Without a seekTime no begin is given. The head is asked for as data because MakeSink passes
    // on no event of kind Head.
    return stream->Session().OpenRecording({.camera = url->Camera(),
                                            .beginMs = seekTime ? std::optional(seekTime->timeMs) : std::nullopt,
                                            .headAsData = true});
}

} // namespace

int32_t LNK_DEV_StartDownload(int32_t iUserID, uint32_t dwType, const void* pRequest, uint32_t dwRequestSize,
                              const char* pFileName)
{
    const auto* request = RecordIn<LNK_DEV_DOWNLOAD_REQUEST>(pRequest, dwRequestSize);
    const std::string url = request != nullptr ? Base::BoundedText(request->szUrl) : "";
    return OpenStream(__func__, {url}, iUserID, [&](auto& stream) -> Status {
        // Tested before the record, so another type, or a file name, gives NotSupported even when
        // the request is missing.
        if (dwType != LNK_DEV_DOWNLOAD_BY_URL || pFileName != nullptr)
        {
            return Error::NotSupported;
        }
        return request != nullptr ? OpenDownload(*request, stream) : Error::BadArgument;
    });
}

int32_t LNK_DEV_GetDownloadState(int32_t iHandle, int32_t* pProgress)
{
    int32_t answer = LNK_DEV_DOWNLOAD_UNKNOWN;
    // The state tells the caller, and a failure is the thread's last one.
    static_cast<void>(CallOnStream(__func__, {}, iHandle, StreamKind::Download, [&](CStream& stream) -> Status {
        if (pProgress == nullptr)
        {
            return Error::BadArgument;
        }
        // One snapshot serves the percent, the answer and the returned status, so the three agree.
        // The percent is written for a failed download too.
        const Engine::SessionState state = stream.Session().State();
        *pProgress = state.percent;
        // The end is tested first, so an ended download is DONE whatever its failure says. A bad
        // handle or a null pProgress leaves the answer at UNKNOWN.
        answer = state.ended          ? LNK_DEV_DOWNLOAD_DONE
                 : state.failure.Ok() ? LNK_DEV_DOWNLOAD_RUNNING
                                      : LNK_DEV_DOWNLOAD_CLOSED;
        return state.failure;
    }));
    return answer;
}

LNK_DEV_BOOL LNK_DEV_StopDownload(int32_t iHandle)
{
    return StopStream(__func__, iHandle, StreamKind::Download);
}
