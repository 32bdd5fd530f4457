#include "Base/CrashDump.h"

#include <atomic>

namespace
{

// Set and read without a lock.
std::atomic<bool> g_installed;
std::atomic<uint32_t> g_dumpType; ///< For whoever reads a core file.

} // namespace

bool Fallox_Install()
{
    return !g_installed.exchange(true);
}

void Fallox_Remove()
{
    g_installed = false;
    g_dumpType = 0;
}

bool Fallox_SetDumpType(uint32_t type)
{
    if (!g_installed)
    {
        return false;
    }
    g_dumpType = type;
    return true;
}
