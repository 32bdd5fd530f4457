#pragma once

#include "Runtime/Mutex.h"

#include <utility>

namespace Engine
{

/// A host's callback with its user pointer, which any thread may set while a session's thread calls it.
/// After clearing it, CSession::AwaitDelivery waits for a call that has begun.
template <typename Function>
class CCallback
{
public:
    void Set(Function function, void* user)
    {
        const CScopedLock lock(m_mtxTarget);
        m_fnTarget = function;
        m_pUser = user;
    }

    bool IsSet() const
    {
        const CScopedLock lock(m_mtxTarget);
        return m_fnTarget != nullptr;
    }

    /// Calls it, if it is set, with the user pointer as its last argument and no lock held.
    template <typename... Arguments>
    void operator()(Arguments... arguments) const
    {
        if (const auto [function, user] = Target(); function != nullptr)
        {
            function(arguments..., user);
        }
    }

    /// The same for an SDK whose callbacks take the user pointer right after the handle.
    template <typename Handle, typename... Arguments>
    void CallWithUserSecond(Handle handle, Arguments... arguments) const
    {
        if (const auto [function, user] = Target(); function != nullptr)
        {
            function(handle, user, arguments...);
        }
    }

private:
    std::pair<Function, void*> Target() const
    {
        const CScopedLock lock(m_mtxTarget);
        return {m_fnTarget, m_pUser};
    }

    mutable CMutex m_mtxTarget{ELockRank::SdkCallbackTarget};
    Function m_fnTarget QV_GUARDED_BY(m_mtxTarget) = nullptr;
    void* m_pUser QV_GUARDED_BY(m_mtxTarget) = nullptr;
};

} // namespace Engine
