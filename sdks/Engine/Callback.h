#pragma once

#include <mutex>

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
        const std::lock_guard lock(m_mtxTarget);
        m_fnTarget = function;
        m_pUser = user;
    }

    bool IsSet() const
    {
        const std::lock_guard lock(m_mtxTarget);
        return m_fnTarget != nullptr;
    }

    /// Calls it, if it is set, with the user pointer as its last argument and no lock held.
    template <typename... Arguments>
    void operator()(Arguments... arguments) const
    {
        std::unique_lock lock(m_mtxTarget);
        const Function function = m_fnTarget;
        void* const user = m_pUser;
        lock.unlock();
        if (function != nullptr)
        {
            function(arguments..., user);
        }
    }

private:
    mutable std::mutex m_mtxTarget;
    Function m_fnTarget = nullptr;
    void* m_pUser = nullptr;
};

} // namespace Engine
