#include "quorvid/sdk/kwomo.h"

#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Engine/CameraFolder.h"
#include "Engine/EntryPoint.h"
#include "Engine/HandleTable.h"
#include "Kwomo/Session.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{

using Engine::Argument;
using Engine::Error;
using Engine::Status;
using Kwomo::CSession;

constexpr int32_t kLargestScale = 10;

/// A session's name is its handle in decimal.
auto& g_sessions = Base::singleton<Engine::CHandleTable<CSession>>::instance();
std::atomic<bool> g_bInitialised = false; ///< Set and read by the calls, under no lock.

struct AccessToken
{
    CMutex mutex{ELockRank::KwomoToken};
    Engine::Account account QV_GUARDED_BY(mutex);
};
auto& g_token = Base::singleton<AccessToken>::instance();

[[nodiscard]] int32_t Run(std::string_view name, std::initializer_list<Argument> arguments,
                          const std::function<Status()>& body)
{
    return Engine::Call(name, arguments, body).Ok() ? 0 : -1;
}

int64_t HandleOf(const char* session)
{
    return session != nullptr ? std::strtoll(session, nullptr, 10) : 0;
}

[[nodiscard]] int32_t WithSession(std::string_view name, std::initializer_list<Argument> arguments, const char* session,
                                  const std::function<Status(CSession&)>& use)
{
    return Run(name, arguments, [&] {
        const auto found = g_sessions.Find(HandleOf(session));
        return found ? use(*found) : Error::BadHandle;
    });
}

void SetAccount(Engine::Account account)
{
    const CScopedLock lock(g_token.mutex);
    g_token.account = std::move(account);
}

/// Whether the device exists, and the access token opens it.
Status CheckAccess(const char* serial)
{
    const std::string_view device = Base::TextOrEmpty(serial);
    if (device.substr(0, device.find('-')) != Engine::kLocalAddress)
    {
        return Error::UnknownCamera;
    }
    const CScopedLock lock(g_token.mutex);
    return Engine::CheckAccount(g_token.account);
}

[[nodiscard]] int32_t StartLive(std::string_view name, std::initializer_list<Argument> arguments, const char* session,
                                const char* serial, int32_t channel)
{
    return WithSession(name, arguments, session, [&](CSession& found) {
        const Status access = CheckAccess(serial);
        return access.Ok() ? found.StartLive(std::to_string(channel)) : access;
    });
}

[[nodiscard]] int32_t StartPlayBack(std::string_view name, std::initializer_list<Argument> arguments,
                                    const char* session, const char* serial, const Kwomo::Range& range)
{
    return WithSession(name, arguments, session, [&](CSession& found) {
        const Status access = CheckAccess(serial);
        return access.Ok() ? found.StartPlayBack(range) : access;
    });
}

[[nodiscard]] int32_t Search(std::string_view name, const char* session, const char* serial, const Kwomo::Range& range)
{
    return WithSession(name, {serial, range.camera, range.begin, range.end}, session,
                       [&](CSession& found) { return found.Search(range, CheckAccess(serial)); });
}

Status Stop(CSession& session)
{
    session.Stream().Stop();
    return {};
}

Status RequireText(const char* text)
{
    return text != nullptr ? Error::None : Error::BadArgument;
}

} // namespace

int32_t LumaSDK_InitLib(const char* authAddress, const char* platformAddress, const char* /*appId*/, int32_t)
{
    return Run(__func__, {authAddress, platformAddress}, [&]() -> Status {
        if (authAddress == nullptr || platformAddress == nullptr)
        {
            return Error::BadArgument;
        }
        g_bInitialised = true;
        return {};
    });
}

int32_t LumaSDK_FiniLib()
{
    return Run(__func__, {}, []() -> Status {
        if (!g_bInitialised.exchange(false))
        {
            return Error::NotInitialised;
        }
        Engine::StopAllSessions();
        g_sessions.RemoveAll();
        SetAccount({});
        return {};
    });
}

int32_t LumaSDK_SetConfigInfo(int32_t option, int32_t value)
{
    return Run(__func__, {option, value}, [] { return Status(); });
}

int32_t LumaSDK_SetAuthAddr(const char* address)
{
    return Run(__func__, {address}, [&] { return RequireText(address); });
}

int32_t LumaSDK_SetPlatformAddr(const char* address)
{
    return Run(__func__, {address}, [&] { return RequireText(address); });
}

int32_t LumaSDK_SetAccessToken(const char* token)
{
    return Run(__func__, {}, [&]() -> Status {
        if (token == nullptr)
        {
            return Error::BadArgument;
        }
        const char* colon = std::strchr(token, ':');
        SetAccount(colon != nullptr ? Engine::Account{{token, colon}, colon + 1} : Engine::Account{token});
        return {};
    });
}

int32_t LumaSDK_GetLastErrorCode()
{
    return Kwomo::CodeOf(Engine::LastFailure());
}

const char* LumaSDK_GetLastErrorDesc()
{
    thread_local std::string description;
    description = Engine::LastFailure().Text();
    return description.c_str();
}

int32_t LumaSDK_AllocSessionEx(LumaSDK_MsgCallBack callback, void* user, char** session, int32_t* length)
{
    return Run(__func__, {}, [&]() -> Status {
        if (!g_bInitialised)
        {
            return Error::NotInitialised;
        }
        if (session == nullptr || length == nullptr)
        {
            return Error::BadArgument;
        }
        const int32_t handle = Engine::NewHandle();
        const std::string name = std::to_string(handle);
        auto made = std::make_shared<CSession>(name, callback, user);
        *session = strdup(name.c_str());
        if (*session == nullptr)
        {
            return Error::NoResources;
        }
        *length = static_cast<int32_t>(name.size());
        g_sessions.Add(std::move(made), handle);
        return {};
    });
}

int32_t LumaSDK_Data_Free(void* data)
{
    std::free(data);
    return 0;
}

int32_t LumaSDK_FreeSession(const char* session)
{
    return WithSession(__func__, {}, session, [&](CSession& found) {
        g_sessions.Remove(HandleOf(session));
        return Stop(found);
    });
}

int32_t LumaSDK_SetDataCallBack(const char* session, LumaSDK_DataCallBack callback, void* user)
{
    return WithSession(__func__, {}, session, [&](CSession& found) {
        found.SetDataCallBack(callback, user);
        return Status();
    });
}

int32_t LumaSDK_SetSessionConfig(const char* session, int32_t option, int32_t value)
{
    // A program stream is all that the folder sends.
    const bool met = option == LUMA_CONFIG_OPEN_STREAMTRANS && value == 1;
    return WithSession(__func__, {option, value}, session,
                       [&](CSession&) { return met ? Error::None : Error::NotSupported; });
}

int32_t LumaSDK_StartPlayWithStreamType(const char* session, uint64_t, const char* serial, int32_t channel,
                                        const char* /*safeKey*/, int32_t streamType)
{
    return StartLive(__func__, {serial, channel, streamType}, session, serial, channel);
}

int32_t LumaSDK_StartRealPlayExtend(const char* session, uint64_t, const char* serial, const char* parentSerial,
                                    int32_t channel, const char* /*safeKey*/)
{
    return StartLive(__func__, {serial, parentSerial, channel}, session, parentSerial, channel);
}

int32_t LumaSDK_StopRealPlayEx(const char* session)
{
    return WithSession(__func__, {}, session, Stop);
}

int32_t LumaSDK_StartSearchExtend(const char* session, const char* serial, int32_t channel, const char* begin,
                                  const char* end, int32_t /*searchType*/)
{
    return Search(__func__, session, serial, {std::to_string(channel), begin, end});
}

int32_t LumaSDK_StartSearchCouldExtend(const char* session, const char* serial, int32_t channel, const char* begin,
                                       const char* end)
{
    return Search(__func__, session, serial, {std::to_string(channel), begin, end});
}

int32_t LumaSDK_StartPlayBackEx(const char* session, uint64_t, const char* serial, int32_t channel,
                                const char* /*safeKey*/, const char* begin, const char* end)
{
    return StartPlayBack(__func__, {serial, channel, begin, end}, session, serial,
                         {std::to_string(channel), begin, end});
}

int32_t LumaSDK_StartPlayBackExtend(const char* session, uint64_t, const char* serial, const char* parentSerial,
                                    int32_t channel, const char* /*safeKey*/, const char* begin, const char* end)
{
    return StartPlayBack(__func__, {serial, parentSerial, channel, begin, end}, session, parentSerial,
                         {std::to_string(channel), begin, end});
}

int32_t LumaSDK_StartPlayBackNoCheck(const char* session, uint64_t, const char* serial, const char* /*parentSerial*/,
                                     int32_t channel, const char* /*safeKey*/, const KwomoCloudRecord* record)
{
    const KwomoCloudRecord given = record != nullptr ? *record : KwomoCloudRecord{};
    const std::string begin = Base::BoundedText(given.szStartTime);
    const std::string end = Base::BoundedText(given.szStopTime);
    return StartPlayBack(__func__, {serial, channel, begin, end, given.iSpaceId}, session, serial,
                         {std::to_string(channel), begin.c_str(), end.c_str()});
}

int32_t LumaSDK_PlayBackPause(const char* session)
{
    return WithSession(__func__, {}, session, [](CSession& found) { return found.Stream().Pause(true); });
}

int32_t LumaSDK_PlayBackResume(const char* session)
{
    return WithSession(__func__, {}, session, [](CSession& found) { return found.Stream().Pause(false); });
}

int32_t LumaSDK_PlayBackSeek(const char* session, const char* begin, const char* end)
{
    return WithSession(__func__, {begin, end}, session, [&](CSession& found) { return found.Seek(begin, end); });
}

int32_t LumaSDK_SetPlayBackScale(const char* session, int32_t scale, const char* time, int32_t mode)
{
    return WithSession(__func__, {scale, time, mode}, session, [&](CSession&) {
        return scale >= 1 && scale <= kLargestScale ? Error::None : Error::BadArgument;
    });
}

int32_t LumaSDK_StopPlayBackEx(const char* session)
{
    return WithSession(__func__, {}, session, Stop);
}
