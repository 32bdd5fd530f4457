/*
 * Keeps the set of injected restarts, one lock guarding both ways to inject them: a call that
 * names a device type, and a file in a folder taken from the environment. Each injection is used
 * up by the `FramixRestart` that reports it.
 */
#include "Decoder/Framix.h"

#include "Base/Singleton.h"
#include "Container/Media/FFmpeg.h"
#include "Runtime/File.h"
#include "Runtime/Mutex.h"
#include "Runtime/Process.h"

#include <set>
#include <string>

namespace FRAMIX
{
namespace
{

/// The restarts that tests have injected.
struct InjectedRestarts
{
    CMutex mutex{ELockRank::InjectedRestarts}; ///< Guards the others.
    std::set<int> deviceTypes QV_GUARDED_BY(mutex);
    std::optional<std::string> folder QV_GUARDED_BY(mutex);
};

InjectedRestarts& g_injected = Base::singleton<InjectedRestarts>::instance();

} // namespace

bool FramixInit(version /*hostVersion*/)
{
    Container::SilenceFFmpeg();
    const CScopedLock lock(g_injected.mutex);
    // The variable is read only here, so a later change to it has no effect until the next init.
    g_injected.folder = XRT_GetEnv("QV_TEST_DECODE_RESTART");
    return true;
}

void FramixUninit()
{
    const CScopedLock lock(g_injected.mutex);
    g_injected.deviceTypes.clear();
    g_injected.folder.reset();
}

bool FramixRestart(int deviceType, version /*hostVersion*/, bool& restarted)
{
    const CScopedLock lock(g_injected.mutex);
    const std::optional<std::string> folder = g_injected.folder;
    const std::string path = folder.value_or("") + "/" + std::to_string(deviceType);
    // A restart injected by call is taken first and leaves the file for a later call. A file
    // counts only if it could be deleted, or it would answer true again and again.
    if (g_injected.deviceTypes.erase(deviceType) == 0 && !(folder && XRT_FileExists(path) && XRT_DeleteFile(path) == 0))
    {
        return false;
    }
    restarted = true;
    return true;
}

void FramixGetDecodeProgressPid(int& ownPid, int& decodePid)
{
    ownPid = XRT_GetProcessId();
    decodePid = 0;
}

void FramixInjectRestart(int deviceType)
{
    const CScopedLock lock(g_injected.mutex);
    g_injected.deviceTypes.insert(deviceType);
}

} // namespace FRAMIX
