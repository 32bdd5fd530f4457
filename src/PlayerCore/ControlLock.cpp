#include "PlayerCore/ControlLock.h"

#include "Base/Singleton.h"
#include "Common/CallScope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace QuorvidPluginManager
{
namespace
{

thread_local const CCallbackScope* t_innermost = nullptr;

/// A thread inside a callback of `inside` waits for `waitsFor`: for a player, or for the calls of a callback.
struct Wait
{
    const void* inside;
    const void* waitsFor;
    const CWaitPermit* permit;
};

/// Those of the whole process. They never form a circle, but for a callback whose call waits for its other calls.
struct Waits
{
    CMutex mutex{ELockRank::WaitGraph};
    std::vector<Wait> all QV_GUARDED_BY(mutex);

    /// Whether a wait for `what` would wait for this thread, which is inside `here`.
    bool LeadsTo(const void* what, const std::vector<const void*>& here) const QV_REQUIRES(mutex)
    {
        return std::ranges::find(here, what) != here.end() || OthersLeadTo(what, here);
    }

    /// Whether another thread inside `what` waits for this one. A call of a callback that waits for its other calls
    /// waits for this thread only if this thread is making one of them.
    bool OthersLeadTo(const void* what, const std::vector<const void*>& here) const QV_REQUIRES(mutex)
    {
        const auto leadsOn = [&](const Wait& wait) QV_REQUIRES(mutex) {
            if (wait.inside != what)
            {
                return false;
            }
            return wait.waitsFor == what ? std::ranges::find(here, what) != here.end() : LeadsTo(wait.waitsFor, here);
        };
        return std::ranges::any_of(all, leadsOn);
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

CWaitPermit::CWaitPermit(const CControlLock& lock) : CWaitPermit(&lock, EOwnCalls::WaitedFor) {}

CWaitPermit CWaitPermit::ForCallsElsewhere(const void* callback)
{
    return CWaitPermit(callback, EOwnCalls::Passed);
}

CWaitPermit::CWaitPermit(const void* waitsFor, EOwnCalls ownCalls)
{
    const std::vector<const void*> here = InsideHere();
    if (here.empty())
    {
        return;
    }
    Waits& waits = Base::singleton<Waits>::instance();
    const CScopedLock guard(waits.mutex);
    m_bGranted =
        ownCalls == EOwnCalls::WaitedFor ? !waits.LeadsTo(waitsFor, here) : !waits.OthersLeadTo(waitsFor, here);
    if (!m_bGranted)
    {
        return;
    }
    m_bOnRecord = true;
    for (const void* inside : here)
    {
        waits.all.push_back({inside, waitsFor, this});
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

std::vector<const void*> CWaitPermit::InsideHere()
{
    std::vector<const void*> here = CCallScope::Owners();
    for (const CCallbackScope* scope = t_innermost; scope != nullptr; scope = scope->m_pOuter)
    {
        here.push_back(&scope->m_lock);
    }
    return here;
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
