#include "PlayerCore/ControlLock.h"

namespace QuorvidPluginManager
{
namespace
{

thread_local const CCallbackScope* t_pInnermostCallback = nullptr;

} // namespace

CControlScope::CControlScope(CControlLock& lock) : m_bGranted(!CCallbackScope::IsInside(lock))
{
    if (m_bGranted && !lock.IsHeldByThisThread())
    {
        lock.m_mtxControl.lock();
        lock.m_owner = std::this_thread::get_id();
        m_pTaken = &lock;
    }
}

CControlScope::~CControlScope()
{
    if (m_pTaken != nullptr)
    {
        m_pTaken->m_owner = std::thread::id();
        m_pTaken->m_mtxControl.unlock();
    }
}

CCallbackScope::CCallbackScope(const CControlLock& lock) : m_lock(lock), m_pOuter(t_pInnermostCallback)
{
    t_pInnermostCallback = this;
}

CCallbackScope::~CCallbackScope()
{
    t_pInnermostCallback = m_pOuter;
}

bool CCallbackScope::IsInside(const CControlLock& lock)
{
    for (const CCallbackScope* scope = t_pInnermostCallback; scope != nullptr; scope = scope->m_pOuter)
    {
        if (&scope->m_lock == &lock)
        {
            return true;
        }
    }
    return false;
}

} // namespace QuorvidPluginManager
