#include "Common/CallbackGuard.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

#include <unordered_map>

namespace
{

struct OpenGuards
{
    CMutex mutex{ELockRank::CallbackGuards};
    CConditionVariable callbackEnded;
    std::unordered_map<std::uintptr_t, CCallbackGuard*> byId;
    std::uintptr_t lastId = 0;
};

OpenGuards& Guards()
{
    return Base::singleton<OpenGuards>::instance();
}

} // namespace

CCallbackGuard::CCallbackGuard(void* target) : m_pTarget(target)
{
    OpenGuards& guards = Guards();
    const CScopedLock lock(guards.mutex);
    m_uId = ++guards.lastId;
    guards.byId.emplace(m_uId, this);
}

void CCallbackGuard::Close()
{
    const int onThisThread = CCallScope::Depth(this);
    OpenGuards& guards = Guards();
    CUniqueLock lock(guards.mutex);
    guards.byId.erase(m_uId);
    guards.callbackEnded.wait(lock, [&] { return m_iRunning == onThisThread; });
}

CCallbackEntry::CCallbackEntry(void* user) : m_pGuard(Enter(user)), m_scope(m_pGuard) {}

CCallbackEntry::~CCallbackEntry()
{
    if (m_pGuard == nullptr)
    {
        return;
    }
    OpenGuards& guards = Guards();
    const CScopedLock lock(guards.mutex);
    --m_pGuard->m_iRunning;
    if (!guards.byId.contains(m_pGuard->m_uId))
    {
        guards.callbackEnded.notify_all();
    }
}

CCallbackGuard* CCallbackEntry::Enter(void* user)
{
    OpenGuards& guards = Guards();
    const CScopedLock lock(guards.mutex);
    const auto found = guards.byId.find(reinterpret_cast<std::uintptr_t>(user));
    if (found == guards.byId.end())
    {
        return nullptr;
    }
    ++found->second->m_iRunning;
    return found->second;
}
