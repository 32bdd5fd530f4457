#include "PlayerCore/ControlLock.h"

namespace QuorvidPluginManager
{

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

} // namespace QuorvidPluginManager
