#include "SdkSupport/Sdk.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace Test
{
namespace
{

/// Writes the address in an entry of a loaded library's symbol table, whose pages are read-only.
void SetAddress(ElfW(Sym) & symbol, ElfW(Addr) address)
{
    const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&symbol.st_value) / pageSize * pageSize);
    mprotect(page, pageSize, PROT_READ | PROT_WRITE);
    symbol.st_value = address;
    mprotect(page, pageSize, PROT_READ);
}

} // namespace

CSdk::CSdk(const std::string& path)
    : m_pModule(dlopen((path.starts_with('/') ? path : QUORVID_DIST "/" + path).c_str(),
                       RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (m_pModule == nullptr)
    {
        throw std::runtime_error(dlerror());
    }
    m_pControl = SDK_ENTRY(*this, QuorvidSdkTestControl)();
    m_pControl->Reset();
}

CSdk::~CSdk()
{
    m_pControl->Reset();
    for (const auto& restore : m_vRestorers)
    {
        restore();
    }
    dlclose(m_pModule);
}

void* CSdk::Symbol(const std::string& name) const
{
    void* symbol = dlsym(m_pModule, name.c_str());
    if (symbol == nullptr)
    {
        throw std::runtime_error("The SDK does not export " + name);
    }
    return symbol;
}

void CSdk::LeaveOut(const std::string& name)
{
    // The loader passes over a symbol without an address, so the library itself needs no hook for this.
    Dl_info info{};
    void* entry = nullptr;
    if (dladdr1(Symbol(name), &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr || name != info.dli_sname)
    {
        throw std::runtime_error("The symbol table has no entry of its own for " + name);
    }
    auto& symbol = *static_cast<ElfW(Sym)*>(entry);
    m_vRestorers.emplace_back([&symbol, address = symbol.st_value] { SetAddress(symbol, address); });
    SetAddress(symbol, 0);
}

} // namespace Test
