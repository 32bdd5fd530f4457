#include "Runtime/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>

void* XRT_LoadDSo(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

void* XRT_GetDsoSym(void* module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

void XRT_UnloadDSo(void* module)
{
    if (module)
    {
        dlclose(module);
    }
}

std::string XRT_GetDsoError()
{
    const char* text = dlerror();
    return text ? text : "";
}

std::string XRT_FindLoadedDSo(const std::string& soname)
{
    void* module = dlopen(soname.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!module)
    {
        return {};
    }
    const link_map* map = nullptr;
    std::string path = dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 ? map->l_name : "";
    dlclose(module);
    return path;
}

namespace
{

std::string FindOwnModuleFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&FindOwnModuleFolder), &info) || !info.dli_fname)
    {
        return ".";
    }
    std::error_code ignored;
    return std::filesystem::absolute(info.dli_fname, ignored).lexically_normal().parent_path();
}

// Asked for as the module loads: its name may be relative to a working folder that the host leaves later.
[[maybe_unused]] const std::string& g_folderAtLoad = XRT_GetOwnModuleFolder();

} // namespace

const std::string& XRT_GetOwnModuleFolder()
{
    static const auto* folder = new std::string(FindOwnModuleFolder()); // Threads may ask while the process exits.
    return *folder;
}
