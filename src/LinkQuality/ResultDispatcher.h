#pragma once

#include "Common/LqmReceiver.h"
#include "LinkQuality/SessionKey.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace LQM_PROCESS
{

/// Hands results to their players in the order in which they came, on a thread of its own. Any thread may call it.
class CResultDispatcher
{
public:
    bool Start();
    /// Forgets all sessions and results.
    void Stop();

    void AddSession(SessionKey key, CLqmReceiver& receiver);
    /// Returns when no delivery to that session runs, unless it is called from one. False for an unknown session.
    bool RemoveSession(SessionKey key);

    /// A result for an unknown session is dropped, and so is the oldest of too many.
    void Queue(SessionKey key, std::string result);

private:
    struct Result
    {
        SessionKey key;
        std::string text;
    };

    void Dispatch();

    CMutex m_mtxResults{ELockRank::LqmResults}; ///< Guards all but the thread.
    CConditionVariable m_cvChanged;
    std::map<SessionKey, CLqmReceiver*> m_mapSessions;
    std::deque<Result> m_dResults; ///< Only of known sessions.
    SessionKey m_uDelivering = 0;
    bool m_bRunning = false;

    XRT_Thread m_threadDispatch;
};

} // namespace LQM_PROCESS
