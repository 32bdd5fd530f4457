#include "Engine/CameraFolder.h"

#include "Base/IniFile.h"
#include "Base/TimeUtil.h"
#include "Container/ByteOrder.h"
#include "Container/PackWriter.h"
#include "Engine/Feeds/Recording.h"
#include "Runtime/File.h"
#include "Runtime/Module.h"
#include "Runtime/Process.h"

#include <filesystem>

namespace Engine
{
namespace
{

std::string Folder()
{
    // Each SDK lies in a folder of its own beside the plug-in.
    return XRT_GetEnv("QV_MEDIA_DIR").value_or(XRT_GetOwnModuleFolder() + "/../media");
}

std::string SettingsPath()
{
    return Folder() + "/sources.ini";
}

} // namespace

std::optional<std::string> FindCamera(const std::string& camera)
{
    if (camera.empty() || camera.find_first_not_of("0123456789") != std::string::npos)
    {
        return std::nullopt;
    }
    std::optional<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
    {
        const bool matches = entry.path().stem() == camera && entry.path().has_extension();
        if (matches && entry.is_regular_file(error) && (!found || entry.path() < *found))
        {
            found = entry.path();
        }
    }
    return found;
}

Status MissingCamera()
{
    std::error_code error;
    return std::filesystem::is_directory(Folder(), error) ? Error::UnknownCamera : Error::NoCameraFolder;
}

int CamerasZone()
{
    CIniFile settings;
    // Without the file there is no zone, and the cameras keep the universal time.
    static_cast<void>(settings.LoadFile(SettingsPath().c_str()));
    return Base::TimeUtil::ZoneToMinutes(settings.GetText("", "zone").value_or("")).value_or(0);
}

Status CheckAccount(const Account& account)
{
    const std::string path = SettingsPath();
    CIniFile settings;
    if (settings.LoadFile(path.c_str()) != CIniFile::kSuccess)
    {
        return XRT_FileExists(path) ? Error::Unauthorized : Error::None; // A list that cannot be read lets nobody in.
    }
    const auto accounts = settings.GetSection("accounts");
    const bool isListed = std::ranges::count(accounts, std::pair(account.user, account.password)) > 0;
    return accounts.empty() || isListed ? Error::None : Error::Unauthorized;
}

Status LocateRecording(std::string_view text, const Account& account, Url& url)
{
    const auto parsed = ParseUrl(text);
    if (!parsed)
    {
        return Error::BadArgument;
    }
    url = *parsed;
    return url.IsLocal() ? CheckAccount(account.user.empty() ? url.account : account) : Error::NotSupported;
}

Status DescribeCamera(const std::string& camera, CameraInfo& info)
{
    CRecording recording;
    const Status status = recording.Open(camera);
    if (status.Ok())
    {
        info = recording.Info();
    }
    return status;
}

Status FetchPicture(const PictureRequest& request, Container::Bytes& picture)
{
    CRecording recording;
    if (Status status = recording.Open(request.camera); !status.Ok())
    {
        return status;
    }
    if (recording.Cut(request.timeMs, request.timeMs).IsEmpty())
    {
        return Error::NoRecording;
    }
    picture.clear();
    const GopFrames gop = recording.Read(recording.GopAt(request.timeMs), request.zoneMinutes.value_or(CamerasZone()));
    for (const Container::Frame& frame : gop)
    {
        if (request.kind == PictureKind::Gop ? frame.IsVideo() : frame.IsKey())
        {
            Container::AppendBytes(picture, Container::WritePack(frame));
        }
    }
    return picture.empty() ? Error::Broken : Error::None;
}

Status CopyOut(Container::ByteView bytes, void* buffer, uint32_t capacity, uint32_t* size)
{
    if (buffer == nullptr || size == nullptr)
    {
        return Error::BadArgument;
    }
    *size = 0;
    if (bytes.size() > capacity)
    {
        return Error::BufferTooSmall;
    }
    std::ranges::copy(bytes, static_cast<uint8_t*>(buffer));
    *size = static_cast<uint32_t>(bytes.size());
    return {};
}

} // namespace Engine
