#include "Engine/Logins.h"

#include "Engine/CameraFolder.h"

namespace Engine
{

Status CLogins::Init()
{
    m_bInitialised = true;
    return {};
}

Status CLogins::Fini()
{
    const bool wasInitialised = m_bInitialised.exchange(false);
    m_logins.RemoveAll();
    return wasInitialised ? Error::None : Error::NotInitialised;
}

Status CLogins::LogIn(const char* address, const char* user, const char* password, int32_t& login)
{
    if (!m_bInitialised)
    {
        return Error::NotInitialised;
    }
    if (address == nullptr || user == nullptr || password == nullptr)
    {
        return Error::BadArgument;
    }
    const Status status = address == kLocalAddress ? CheckAccount({user, password}) : Error::Unreachable;
    if (status.Ok())
    {
        login = m_logins.Add(std::make_shared<std::monostate>());
    }
    return status;
}

Status CLogins::LogOut(int64_t login)
{
    const Status status = Check(login);
    m_logins.Remove(login);
    return status;
}

Status CLogins::Check(int64_t login) const
{
    if (!m_bInitialised)
    {
        return Error::NotInitialised;
    }
    return m_logins.Find(login) ? Error::None : Error::NotLoggedIn;
}

} // namespace Engine
