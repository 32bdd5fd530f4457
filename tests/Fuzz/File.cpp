// A local file, as the file player opens it, shows its first picture and seeks in it.

#include "Fuzz.h"

#include "Decoder/PlayLocalFile.h"
#include "Runtime/File.h"
#include "Runtime/Process.h"

#include <string_view>

namespace
{

/// Whether it is an encrypted clip whose key takes more than 255 iterations, which is slow by design.
bool HasCostlyKey(std::string_view file)
{
    constexpr size_t kIterationsAt = 12;
    return file.starts_with("QVSEALED") && file.find_first_not_of('\0', kIterationsAt) < kIterationsAt + 3;
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (HasCostlyKey({reinterpret_cast<const char*>(data), size}))
    {
        return 0;
    }
    const std::string path = XRT_GetTempFolder() + "/quorvid-fuzz-" + std::to_string(XRT_GetProcessId());
    XRT_File file;
    // What an earlier run left is removed; there may be nothing.
    static_cast<void>(XRT_DeleteFile(path));
    Require(file.CreateNew(path) == 0 && file.Write(data, size) == 0, "the file is written");

    FRAMIX::CPlayLocalFile player(nullptr);
    if (player.StartPlayFile(path, 0, false, 0, "key", {}, "", 0, false, 0, 0, 0, 0, 0))
    {
        player.GetRecordTime();
        static_cast<void>(player.SetPlayPos(50)); // A file that cannot seek is played on all the same.
        player.GetPlayPos();
    }
    player.StopPlay();
    // A file left behind is overwritten by the next run.
    static_cast<void>(XRT_DeleteFile(path));
    return 0;
}
