#include "PlayerCore/ControlLock.h"

#include "Base/Singleton.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace QuorvidPluginManager
{
namespace
{

thread_local const CCallbackScope* t_innermost = nullptr;

/// A callback of one player waits for another player.
struct Wait
{
    const CControlLock* inside;
    const CControlLock* waitsFor;
    const CWaitPermit* permit;
};

/// Those of the whole process. They never form a circle.
struct Waits
{
    CMutex mutex{ELockRank::WaitGraph};
    std::vector<Wait> all QV_GUARDED_BY(mutex);

    bool LeadToThisThread(const CControlLock& from) const QV_REQUIRES(mutex)
    {
        const auto leadsOn = [&](const Wait& wait) QV_REQUIRES(mutex) {
            return wait.inside == &from && LeadToThisThread(*wait.waitsFor);
        };
        return CCallbackScope::IsInside(from) || std::ranges::any_of(all, leadsOn);
    }
};

} // namespace

CCallbackScope::CCallbackScope(const CControlLock& lock) : m_lock(lock), m_pOuter(std::exchange(t_innermost, this)) {}

CCallbackScope::~CCallbackScope()
{
    t_innermost = m_pOuter;
}

bool CCallbackScope::IsInside(const CControlLock& lock)
{
    const CCallbackScope* scope = t_innermost;
    while (scope != nullptr && &scope->m_lock != &lock)
    {
        scope = scope->m_pOuter;
    }
    return scope != nullptr;
}

CWaitPermit::CWaitPermit(const CControlLock& lock)
{
    if (t_innermost == nullptr)
    {
        return;
    }
    Waits& waits = Base::singleton<Waits>::instance();
    const CScopedLock guard(waits.mutex);
    m_bGranted = m_bOnRecord = !waits.LeadToThisThread(lock);
    for (const CCallbackScope* scope = t_innermost; m_bGranted && scope != nullptr; scope = scope->m_pOuter)
    {
        waits.all.push_back({&scope->m_lock, &lock, this});
    }
}

CWaitPermit::~CWaitPermit()
{
    if (m_bOnRecord)
    {
        Waits& waits = Base::singleton<Waits>::instance();
        const CScopedLock guard(waits.mutex);
        std::erase_if(waits.all, [this](const Wait& wait) { return wait.permit == this; });
    }
}

// Takes the lock only where the permit is granted, which the analysis cannot follow.
CControlScope::CControlScope(CControlLock& lock) QV_NO_THREAD_SAFETY_ANALYSIS : m_permit(lock)
{
    if (m_permit && !lock.IsHeldByThisThread())
    {
        lock.m_lock.lock();
        lock.m_owner = std::this_thread::get_id();
        m_pTaken = &lock;
    }
}

CControlScope::~CControlScope() QV_NO_THREAD_SAFETY_ANALYSIS
{
    if (m_pTaken != nullptr)
    {
        m_pTaken->m_owner = std::thread::id();
        m_pTaken->m_lock.unlock();
    }
}

} // namespace QuorvidPluginManager
