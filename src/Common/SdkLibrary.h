#pragma once

#include <atomic>
#include <utility>

class CSdkLibrary;

/// One function of a library that is loaded at run time. It is false while the library is not loaded or lacks it.
class CEntryPointBase
{
public:
    CEntryPointBase(CSdkLibrary& library, const char* name);
    CEntryPointBase(const CEntryPointBase&) = delete;
    CEntryPointBase& operator=(const CEntryPointBase&) = delete;

    explicit operator bool() const { return m_pAddress != nullptr; }
    const char* Name() const { return m_pName; }

protected:
    std::atomic<void*> m_pAddress = nullptr; ///< Read without a lock by every call through the entry.

private:
    friend class CSdkLibrary;

    const char* const m_pName;
    CEntryPointBase* const m_pNext;
};

template <typename Function>
class CEntryPoint;

template <typename Result, typename... Arguments>
class CEntryPoint<Result(Arguments...)> : public CEntryPointBase
{
public:
    using Pointer = Result (*)(Arguments...);
    using CEntryPointBase::CEntryPointBase;

    /// Null while the entry is missing. A library's code stays mapped, so the pointer never dangles.
    Pointer Get() const { return reinterpret_cast<Pointer>(m_pAddress.load()); }
    /// Only for an entry that was found to be there.
    Result operator()(Arguments... arguments) const { return Get()(arguments...); }
};

/// The base of an SDK's set of entry points, which enter themselves here. Only the loaders change it, under their lock.
class CSdkLibrary
{
public:
    bool IsLoaded() const { return m_hModule != nullptr; }
    /// Loads the library and looks all entry points up. False if it cannot be loaded; a missing function is no failure.
    [[nodiscard]] bool Load(const char* path);
    /// Clears the entry points and lets the library go.
    void Unload();

private:
    friend class CEntryPointBase;

    void* m_hModule = nullptr;
    CEntryPointBase* m_pFirstEntry = nullptr;
};

inline CEntryPointBase::CEntryPointBase(CSdkLibrary& library, const char* name)
    : m_pName(name), m_pNext(std::exchange(library.m_pFirstEntry, this))
{}

/// A member of a CSdkLibrary, named after the function that it holds and typed as the SDK's header declares it.
#define ENTRY_POINT(name) ENTRY_POINT_AS(name, decltype(::name))
/// The same with the function's type given, for a name that two SDKs share.
#define ENTRY_POINT_AS(name, ...) \
    CEntryPoint<__VA_ARGS__> name \
    {                             \
        *this, #name              \
    }
