#include "Common/SdkLibrary.h"

#include "Runtime/Module.h"

bool CSdkLibrary::Load(const char* path)
{
    m_hModule = XRT_LoadDSo(path);
    if (m_hModule == nullptr)
    {
        return false;
    }
    for (CEntryPointBase* entry = m_pFirstEntry; entry != nullptr; entry = entry->m_pNext)
    {
        entry->m_pAddress = XRT_GetDsoSym(m_hModule, entry->m_pName);
    }
    return true;
}

void CSdkLibrary::Unload()
{
    for (CEntryPointBase* entry = m_pFirstEntry; entry != nullptr; entry = entry->m_pNext)
    {
        entry->m_pAddress = nullptr;
    }
    if (m_hModule != nullptr)
    {
        XRT_UnloadDSo(std::exchange(m_hModule, nullptr));
    }
}
