#pragma once

#include "Engine/Status.h"
#include "Engine/Url.h"

#include "Container/Head.h"

/// The folder of cameras: $QV_MEDIA_DIR, else media/ beside the plug-in. Camera "N" is the file N.<extension>, and a
/// name of anything but digits is an unknown camera. The folder and its sources.ini are read anew for each call.
namespace Engine
{

/// The address, and the host of a URL, that stands for the folder.
constexpr std::string_view kLocalAddress = "local";

/// The path of the camera's file.
std::optional<std::string> FindCamera(const std::string& camera);

/// UnknownCamera for a camera that FindCamera does not find, or NoCameraFolder where the folder itself is missing.
Status MissingCamera();

/// The "zone" of sources.ini, in minutes east of UTC.
int CamerasZone();

/// Unauthorized when sources.ini lists accounts and this is none of them.
Status CheckAccount(const Account& account);

/// Reads the URL of a recording, and checks the login: `account`, or the URL's when that has no user. A real host is
/// NotSupported.
Status LocateRecording(std::string_view text, const Account& account, Url& url);

struct CameraInfo
{
    Container::Head head;
    int64_t beginMs = 0; ///< The time of the recording's first picture.
    int64_t endMs = 0;   ///< When its last picture has been shown.
};

Status DescribeCamera(const std::string& camera, CameraInfo& info);

enum class PictureKind
{
    KeyFrame,
    Gop,
};

struct PictureRequest
{
    std::string camera;
    int64_t timeMs = 0;
    PictureKind kind = PictureKind::KeyFrame;
    std::optional<int> zoneMinutes; ///< What the frames are stamped with; the cameras' zone when not given.
};

/// Stream data without a head that decodes alone: the key frame at or before the time, or its whole GOP.
/// NoRecording outside the recording.
Status FetchPicture(const PictureRequest& request, Container::Bytes& picture);

/// Copies all of `bytes` to a caller's buffer, or with BufferTooSmall nothing. `size` takes the count that was written.
Status CopyOut(Container::ByteView bytes, void* buffer, uint32_t capacity, uint32_t* size);

} // namespace Engine
