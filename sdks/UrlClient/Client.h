#pragma once

#include "Engine/EntryPoint.h"
#include "Engine/HandleTable.h"
#include "UrlClient/ClientSession.h"

#include <atomic>

namespace UrlClient
{

/// One library's sessions and settings. `Session` is its CClientSession, made from a handle. Thread-safe.
template <typename Session>
class CClient
{
public:
    Engine::Status Start()
    {
        m_bStarted = true;
        return {};
    }

    /// Destroys every session, and forgets the settings.
    Engine::Status End()
    {
        m_bStarted = false;
        for (const auto& session : m_sessions.RemoveAll())
        {
            static_cast<void>(session->Stop()); // A stop always succeeds.
        }
        Engine::StopAllSessions();
        m_iTimeoutSeconds = kDefaultTimeoutSeconds;
        return {};
    }

    Engine::Status SetTimeout(int seconds)
    {
        if (seconds < 1)
        {
            return Engine::Error::BadArgument;
        }
        m_iTimeoutSeconds = seconds;
        return {};
    }

    /// `none` after a failure.
    int32_t CreateSession(std::string_view name, int32_t none)
    {
        int32_t handle = none;
        // The handle tells the caller, and a failure is the thread's last one.
        static_cast<void>(Engine::Call(name, {}, [&]() -> Engine::Status {
            if (!m_bStarted)
            {
                return Engine::Error::NotInitialised;
            }
            const auto session = std::make_shared<Session>(Engine::NewHandle());
            static_cast<void>(session->SetTimeout(m_iTimeoutSeconds)); // The client's timeout has been checked.
            handle = m_sessions.Add(session, session->Handle());
            return {};
        }));
        return handle;
    }

    Engine::Status DestroySession(int64_t handle)
    {
        const auto session = m_sessions.Remove(handle);
        return session ? session->Stop() : Engine::Error::BadHandle;
    }

    /// The frame of an entry point that works on a session, which stays alive for the call.
    Engine::Status Call(std::string_view name, int64_t handle, std::initializer_list<Engine::Argument> arguments,
                        const std::function<Engine::Status(Session&)>& body) const
    {
        return Engine::Call(name, arguments, [&] {
            const auto session = m_sessions.Find(handle);
            return session ? body(*session) : Engine::Error::BadHandle;
        });
    }

private:
    static constexpr int kDefaultTimeoutSeconds =
        std::chrono::floor<std::chrono::seconds>(Engine::kDefaultTimeout).count();

    // Set and read by the calls, under no lock.
    std::atomic<bool> m_bStarted = false;
    std::atomic<int> m_iTimeoutSeconds = kDefaultTimeoutSeconds;
    Engine::CHandleTable<Session> m_sessions;
};

} // namespace UrlClient
