#include "quorvid/sdk/kcv.h"

#include "Base/Singleton.h"
#include "Engine/CameraFolder.h"
#include "Engine/EntryPoint.h"
#include "Engine/HandleTable.h"
#include "Engine/Logins.h"
#include "Kcv/BlockReader.h"
#include "Kcv/Records.h"

namespace
{

using namespace Engine;
using namespace Kcv;

constexpr ErrorCode kCodes[] = {
    {Error::NotInitialised, KCV_ERR_NOT_INITIALISED},
    {Error::BadArgument, KCV_ERR_PARAMS},
    {Error::NotLoggedIn, KCV_ERR_NO_LOGIN},
    {Error::BadHandle, KCV_ERR_BAD_HANDLE},
    {Error::UnknownCamera, KCV_ERR_NO_CAMERA},
    {Error::NoCameraFolder, KCV_ERR_NO_CAMERA},
    {Error::NoVideo, KCV_ERR_NO_CAMERA},
    {Error::NoRecording, KCV_ERR_NO_RECORDING},
    {Error::BufferTooSmall, KCV_ERR_BUFFER_TOO_SMALL},
    {Error::Unauthorized, KCV_ERR_LOGIN_REFUSED},
    {Error::Unreachable, KCV_ERR_LOGIN_REFUSED},
};

/// A playback, which has a reader, or a download.
struct Stream
{
    std::shared_ptr<CSession> session;
    std::optional<CBlockReader> reader;
};

auto& g_logins = Base::singleton<CLogins>::instance();
auto& g_streams = Base::singleton<CHandleTable<Stream>>::instance();
auto& g_pictureSessions = Base::singleton<CHandleTable<const PictureRequest>>::instance();

[[nodiscard]] int32_t Answer(const Status& status)
{
    return status.Code(kCodes, KCV_ERR_READ);
}

/// The frame of a call that needs a login.
[[nodiscard]] int32_t CallAs(uint64_t login, std::string_view name, std::initializer_list<Argument> arguments,
                             const std::function<Status()>& body)
{
    return Answer(Call(name, arguments, [&] {
        const Status status = g_logins.Check(static_cast<int64_t>(login));
        return status.Ok() ? body() : status;
    }));
}

Status WithReader(int32_t handle, const std::function<Status(CBlockReader&)>& use)
{
    const auto stream = g_streams.Find(handle);
    return stream && stream->reader ? use(*stream->reader) : Error::BadHandle;
}

Status Seek(int32_t handle, const CloudSdkTime* time, SeekRequest request)
{
    if (time == nullptr || !ReadTime(*time, request.fromMs).Ok())
    {
        return Error::BadArgument;
    }
    return WithReader(handle, [&](CBlockReader& reader) { return reader.Seek(request); });
}

Status StartPlayback(const CloudPlaybackRequest& request, int32_t& handle)
{
    const auto stream = std::make_shared<Stream>(CSession::Create());
    PlayRequest play;
    Status status = ReadPlayRequest(request, play);
    if (status.Ok())
    {
        status = stream->session->OpenRecording(play);
    }
    if (status.Ok())
    {
        stream->reader.emplace(*stream->session);
        handle = g_streams.Add(stream);
    }
    return status;
}

Status StartDownload(const CloudDownloadRequest& request, KCV_DownloadCallBack callback, void* user, int32_t& handle)
{
    const int32_t newHandle = NewHandle();
    const auto session = CSession::Create([=](Event& event) {
        if (event.kind == EventKind::Data || event.kind == EventKind::TestBlock)
        {
            callback(newHandle, event.bytes.data(), event.Size(), 0, 0, user);
        }
        else if (event.kind == EventKind::End)
        {
            callback(newHandle, nullptr, 0, 0, 0, user);
        }
    });
    const Status status = session->OpenRecording({.camera = CameraOf(request.recording)});
    if (status.Ok())
    {
        handle = g_streams.Add(std::make_shared<Stream>(session), newHandle);
        session->EnableData(true);
    }
    return status;
}

Status GetHead(CloudRecording& recording, uint8_t* buffer, uint32_t size, uint32_t* length)
{
    CameraInfo info;
    if (const Status status = DescribeCamera(CameraOf(recording), info); !status.Ok())
    {
        return status;
    }
    recording.begin_time = WriteUtcTime(info.beginMs);
    recording.end_time = WriteUtcTime(info.endMs);
    return CopyOut(Container::WriteHead(info.head), buffer, size, length);
}

Status StartPictures(const CloudPictureRequest& request, int32_t& handle)
{
    const auto session = std::make_shared<const PictureRequest>(
        PictureRequest{.camera = CameraOf(request.recording),
                       .kind = request.frame_type == KCV_FRAME_TYPE_GOP ? PictureKind::Gop : PictureKind::KeyFrame});
    CameraInfo info;
    const Status status = DescribeCamera(session->camera, info);
    if (status.Ok())
    {
        handle = g_pictureSessions.Add(session);
    }
    return status;
}

Status GetPicture(int32_t handle, const CloudSdkTime& time, char* buffer, uint32_t size, uint32_t* length)
{
    const auto session = g_pictureSessions.Find(handle);
    if (!session)
    {
        return Error::BadHandle;
    }
    std::optional<int64_t> timeMs;
    if (!ReadTime(time, timeMs).Ok() || !timeMs)
    {
        return Error::BadArgument;
    }
    Container::Bytes picture;
    const Status status = FetchPicture({session->camera, *timeMs, session->kind}, picture);
    return status.Ok() ? CopyOut(picture, buffer, size, length) : status;
}

} // namespace

int32_t KCV_SDK_Init()
{
    return Answer(Call(__func__, {}, [] { return g_logins.Init(); }));
}

int32_t KCV_SDK_Deinit()
{
    return Answer(Call(__func__, {}, [] {
        const Status status = g_logins.Fini();
        StopAllSessions();
        g_streams.RemoveAll();
        g_pictureSessions.RemoveAll();
        return status;
    }));
}

int32_t KCV_SDK_Login(const char* address, int32_t port, const char* user, const char* password, uint64_t* login)
{
    return Answer(Call(__func__, {address, port, user}, [&]() -> Status {
        if (login == nullptr)
        {
            return Error::BadArgument;
        }
        int32_t handle = 0;
        const Status status = g_logins.LogIn(address, user, password, handle);
        if (status.Ok())
        {
            *login = handle;
        }
        return status;
    }));
}

int32_t KCV_SDK_Logout(uint64_t login)
{
    return Answer(Call(__func__, {}, [&] { return g_logins.LogOut(static_cast<int64_t>(login)); }));
}

int32_t KCV_SDK_PlaybackStart_V20(uint64_t login, const CloudPlaybackRequest* request, int32_t* handle)
{
    return CallAs(login, __func__, {request ? request->play_mode : 0},
                  [&] { return request && handle ? StartPlayback(*request, *handle) : Error::BadArgument; });
}

int32_t KCV_SDK_PlaybackData_V20(uint64_t login, int32_t handle, uint8_t* buffer, uint32_t size, uint32_t* length)
{
    return CallAs(login, __func__, {}, [&] {
        const auto read = [&](CBlockReader& reader) { return reader.Read({buffer, size}, *length); };
        return buffer && length ? WithReader(handle, read) : Error::BadArgument;
    });
}

int32_t KCV_SDK_PlaybackSeek(uint64_t login, int32_t handle, const CloudSdkTime* time)
{
    return CallAs(login, __func__, {}, [&] { return Seek(handle, time, {}); });
}

int32_t KCV_SDK_PlaybackChangeMode(uint64_t login, int32_t handle, const CloudSdkTime* time, int32_t mode, int32_t)
{
    return CallAs(login, __func__, {mode}, [&] {
        const std::optional<PlayMode> play = ReadPlayMode(mode);
        return play ? Seek(handle, time, {.backward = play->backward, .keyFramesOnly = play->keyFramesOnly})
                    : Error::BadArgument;
    });
}

// The two stops need no login: a host may log out before it stops its streams.

int32_t KCV_SDK_PlaybackStop(uint64_t, int32_t handle)
{
    return Answer(Call(__func__, {}, [&]() -> Status {
        const auto stream = g_streams.Remove(handle);
        if (!stream)
        {
            return Error::BadHandle;
        }
        stream->session->Stop();
        return {};
    }));
}

int32_t KCV_SDK_GetRecFrameStop(uint64_t, int32_t handle)
{
    return Answer(
        Call(__func__, {}, [&] { return g_pictureSessions.Remove(handle) ? Error::None : Error::BadHandle; }));
}

int32_t KCV_SDK_GetRecHead_V20(uint64_t login, CloudRecHeadRequest* request, uint8_t* buffer, uint32_t size,
                               uint32_t* length)
{
    return CallAs(login, __func__, {}, [&] {
        return request && buffer && length ? GetHead(request->recording, buffer, size, length) : Error::BadArgument;
    });
}

int32_t KCV_SDK_RecDownloadStart_V30(uint64_t login, const CloudDownloadRequest* request, uint32_t,
                                     KCV_DownloadCallBack callback, void* user, int32_t* handle)
{
    return CallAs(login, __func__, {}, [&] {
        return request && callback && handle ? StartDownload(*request, callback, user, *handle) : Error::BadArgument;
    });
}

int32_t KCV_SDK_GetRecFrameStart_V20(uint64_t login, const CloudPictureRequest* request, int32_t* handle)
{
    return CallAs(login, __func__, {request ? request->recording.data_type : 0},
                  [&] { return request && handle ? StartPictures(*request, *handle) : Error::BadArgument; });
}

int32_t KCV_SDK_GetRecFrameData(uint64_t login, int32_t handle, const CloudSdkTime* time, char* buffer, uint32_t size,
                                uint32_t* length)
{
    return CallAs(login, __func__, {}, [&] {
        return time && buffer && length ? GetPicture(handle, *time, buffer, size, length) : Error::BadArgument;
    });
}
