#pragma once

#include "Engine/HandleTable.h"
#include "Engine/Status.h"

#include <atomic>
#include <variant>

namespace Engine
{

/// Whether an SDK is initialised, and who is logged in to the folder through it. Thread-safe.
class CLogins
{
public:
    /// A second call keeps the logins: a host and the plug-in may both make one.
    Status Init();

    /// Ends every login.
    Status Fini();

    /// Any address but the folder's is Unreachable.
    Status LogIn(const char* address, const char* user, const char* password, int32_t& login);
    Status LogOut(int64_t login);
    Status Check(int64_t login) const;

private:
    /// Set and read by the calls, under no lock.
    std::atomic<bool> m_bInitialised = false;
    CHandleTable<std::monostate> m_logins;
};

} // namespace Engine
