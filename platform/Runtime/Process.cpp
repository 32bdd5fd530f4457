#include "Runtime/Process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

int XRT_GetProcessId()
{
    return getpid();
}

std::string XRT_GetProgramName()
{
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).stem();
}

std::optional<std::string> XRT_GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

bool XRT_SetEnv(const char* name, const std::string& value)
{
    // A write races every other thread's reads, so it is made only when it changes something.
    return XRT_GetEnv(name) == value || setenv(name, value.c_str(), 1) == 0;
}

int XRT_GetSystemLastError()
{
    return errno;
}
