/*
 * Holds the library-wide entry points: start and cleanup, logins, settings and the last error.
 * Apart from LNK_DEV_GetLastError they run their work through Call, and a host that sees a failure
 * then asks for its code, which kCodes translates from the engine's error. Both forms of login end
 * in LogIn, and both forms of logout do the same.
 */
#include "Vantor/Device.h"

using namespace Vantor;

namespace
{

// Two engine errors may share a code, as NoCameraFolder and Unreachable do, so the host cannot
// tell them apart.
constexpr Engine::ErrorCode kCodes[] = {
    {Error::BadArgument, LNK_DEV_ERR_PARAMETER},
    {Error::BadHandle, LNK_DEV_ERR_HANDLE},
    {Error::NotInitialised, LNK_DEV_ERR_NOT_INITIALISED},
    {Error::NotLoggedIn, LNK_DEV_ERR_LOGIN},
    {Error::WrongState, LNK_DEV_ERR_ORDER},
    {Error::NotSupported, LNK_DEV_ERR_NOT_SUPPORTED},
    {Error::Unauthorized, LNK_DEV_ERR_PASSWORD},
    {Error::UnknownCamera, LNK_DEV_ERR_NO_CAMERA},
    {Error::NoCameraFolder, LNK_DEV_ERR_UNREACHABLE},
    {Error::NoVideo, LNK_DEV_ERR_NO_VIDEO},
    {Error::NoRecording, LNK_DEV_ERR_NO_RECORDING},
    {Error::Unreachable, LNK_DEV_ERR_UNREACHABLE},
    {Error::NoResources, LNK_DEV_ERR_RESOURCES},
};

int32_t LogIn(const char* name, const LNK_DEV_LOGIN& request)
{
    int32_t login = LNK_DEV_INVALID_HANDLE;
    // The login tells the caller, and a failure is the thread's last one.
    static_cast<void>(Call(name, {request.pAddress, request.pUser}, [&] {
        return TheDevice().logins.LogIn(request.pAddress, request.pUser, request.pPassword, login);
    }));
    return login;
}

} // namespace

LNK_DEV_BOOL LNK_DEV_Init()
{
    return Call(__func__, {}, [] { return TheDevice().logins.Init(); });
}

LNK_DEV_BOOL LNK_DEV_Cleanup()
{
    return Call(__func__, {}, [] {
        // The status of Fini is kept for the answer but does not cut the cleanup short: sessions
        // are stopped and handles removed after a failure too. Sessions stop before their streams
        // leave the table.
        const Status status = TheDevice().logins.Fini();
        Engine::StopAllSessions();
        TheDevice().streams.RemoveAll();
        return status;
    });
}

uint32_t LNK_DEV_GetLastError()
{
    // The second argument is the code for an error that has no row in kCodes.
    return static_cast<uint32_t>(Engine::LastFailure().Code(kCodes, LNK_DEV_ERR_STREAM_BROKEN));
}

LNK_DEV_BOOL LNK_DEV_SetSDKLocalCfg(int32_t iType, const void* pSetting)
{
    const bool isPortRange = iType == LNK_DEV_CFG_TCP_PORT_BIND || iType == LNK_DEV_CFG_UDP_PORT_BIND;
    // The setting is read as a port range only for the two port types, since the pointer is
    // untyped. A null setting becomes a range of zeros, which the check below refuses.
    const auto range =
        isPortRange && pSetting ? *static_cast<const LNK_DEV_PORT_RANGE*>(pSetting) : LNK_DEV_PORT_RANGE{};
    return Call(__func__, {iType, range.wMinPort, range.wMaxPort}, [&] {
        if (!isPortRange)
        {
            return Error::NotSupported;
        }
        // 5000 to 5000 passes as a range of one port, while 6000 to 5000 or a minimum of 0 is a
        // BadArgument.
        return range.wMinPort != 0 && range.wMinPort <= range.wMaxPort ? Error::None : Error::BadArgument;
    });
}

LNK_DEV_BOOL LNK_DEV_SetSDKInitCfg(int32_t iType, const void* /*pSetting*/)
{
    return Call(__func__, {iType}, [] { return Error::NotSupported; });
}

LNK_DEV_BOOL LNK_DEV_SetLogToFile(uint32_t dwLevel, const char* pFolder, LNK_DEV_BOOL /*bAutoDelete*/)
{
    return Call(__func__, {dwLevel, pFolder}, [&] { return dwLevel == 0 ? Error::None : Error::NotSupported; });
}

int32_t LNK_DEV_Login_V30(const char* pAddress, const char* pUser, const char* pPassword)
{
    return LogIn(__func__, {pAddress, pUser, pPassword});
}

int32_t LNK_DEV_Login_V40(const LNK_DEV_LOGIN* pLogin)
{
    // A null record is replaced by an empty one, so the pointer is not followed.
    return LogIn(__func__, pLogin != nullptr ? *pLogin : LNK_DEV_LOGIN{});
}

LNK_DEV_BOOL LNK_DEV_Logout(int32_t iUserID)
{
    return Call(__func__, {}, [&] { return TheDevice().logins.LogOut(iUserID); });
}

LNK_DEV_BOOL LNK_DEV_Logout_V30(int32_t iUserID)
{
    return Call(__func__, {}, [&] { return TheDevice().logins.LogOut(iUserID); });
}
