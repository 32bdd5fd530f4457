/*
 * Turns the ids that an SDK holds back into open guards, through one table under one lock. An
 * entry looks up its id and counts itself in under that lock, and counts itself out when it ends.
 * Close erases the id before it waits for the count to fall, so an entry is either counted in time
 * or finds no guard.
 */
#include "Common/CallbackGuard.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

#include <unordered_map>

struct CCallbackGuard::Registry
{
    CConditionVariable callbackEnded;
    std::unordered_map<std::uintptr_t, CCallbackGuard*> byId QV_GUARDED_BY(s_mtxGuards);
    std::uintptr_t lastId QV_GUARDED_BY(s_mtxGuards) = 0;
};

CMutex CCallbackGuard::s_mtxGuards{ELockRank::CallbackGuards}; // Has no destructor, so it outlives every callback.

CCallbackGuard::Registry& CCallbackGuard::Guards()
{
    return Base::singleton<Registry>::instance();
}

CCallbackGuard::CCallbackGuard(void* target) : m_pTarget(target)
{
    Registry& guards = Guards();
    const CScopedLock lock(s_mtxGuards);
    // Counting up before use makes the first id 1, so that User() does not start with a null
    // pointer.
    m_uId = ++guards.lastId;
    guards.byId.emplace(m_uId, this);
}

void CCallbackGuard::Close()
{
    // Entries open on this thread cannot end while Close runs, so the wait leaves them out: called
    // from within one callback, it waits for a count of 1, not 0.
    const int onThisThread = CCallScope::Depth(this);
    Registry& guards = Guards();
    CUniqueLock lock(s_mtxGuards);
    guards.byId.erase(m_uId);
    guards.callbackEnded.wait(lock, [&]() QV_REQUIRES(s_mtxGuards) { return m_iRunning == onThisThread; });
}

CCallbackEntry::CCallbackEntry(void* user) : m_pGuard(Enter(user)), m_scope(m_pGuard) {}

CCallbackEntry::~CCallbackEntry()
{
    if (m_pGuard == nullptr)
    {
        return;
    }
    CCallbackGuard::Registry& guards = CCallbackGuard::Guards();
    const CScopedLock lock(CCallbackGuard::s_mtxGuards);
    --m_pGuard->m_iRunning;
    // Close waits only once the id is erased, so while the id is still listed there is nobody to
    // wake.
    if (!guards.byId.contains(m_pGuard->m_uId))
    {
        guards.callbackEnded.notify_all();
    }
}

CCallbackGuard* CCallbackEntry::Enter(void* user)
{
    CCallbackGuard::Registry& guards = CCallbackGuard::Guards();
    const CScopedLock lock(CCallbackGuard::s_mtxGuards);
    const auto found = guards.byId.find(reinterpret_cast<std::uintptr_t>(user));
    if (found == guards.byId.end())
    {
        return nullptr;
    }
    ++found->second->m_iRunning;
    return found->second;
}
