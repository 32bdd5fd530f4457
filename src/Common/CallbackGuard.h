#pragma once

#include "Common/CallScope.h"
#include "Runtime/Mutex.h"

#include <cstdint>

/// Keeps an SDK's callbacks away from an object that is going or gone. The SDK is given User() in place of the
/// object's address, and each callback turns it back with a CCallbackPass. The value is never used twice, so a late
/// callback cannot reach a new object at the old one's address either.
class CCallbackGuard
{
public:
    explicit CCallbackGuard(void* target);
    ~CCallbackGuard() { Close(); }
    CCallbackGuard(const CCallbackGuard&) = delete;
    CCallbackGuard& operator=(const CCallbackGuard&) = delete;

    /// Never null.
    void* User() const { return reinterpret_cast<void*>(m_uId); }

    /// Lets no further callback in, and waits for those that other threads are running.
    void Close();

private:
    friend class CCallbackEntry;

    /// The guards that are open, and the ids given out.
    struct Registry;
    static Registry& Guards();
    /// The lock of all guards. It is held for nothing but what they share.
    static CMutex s_mtxGuards;

    void* const m_pTarget;
    std::uintptr_t m_uId = 0;
    int m_iRunning QV_GUARDED_BY(s_mtxGuards) = 0;
};

/// One running callback. While it lives and has a target, the guard's Close does not return on another thread.
class [[nodiscard]] CCallbackEntry
{
public:
    explicit CCallbackEntry(void* user);
    ~CCallbackEntry();

    /// Null for a closed guard and for a value that no guard gave out.
    void* Target() const { return m_pGuard != nullptr ? m_pGuard->m_pTarget : nullptr; }

private:
    static CCallbackGuard* Enter(void* user);

    CCallbackGuard* const m_pGuard;
    const CCallScope m_scope;
};

/// A CCallbackEntry that knows its target: a `Source`, whose guard was made with the address of its `Root` base.
template <typename Source, typename Root = Source>
class [[nodiscard]] CCallbackPass
{
public:
    explicit CCallbackPass(void* user) : m_entry(user) {}

    explicit operator bool() const { return m_entry.Target() != nullptr; }
    Source* operator->() const { return static_cast<Source*>(static_cast<Root*>(m_entry.Target())); }

private:
    const CCallbackEntry m_entry;
};
