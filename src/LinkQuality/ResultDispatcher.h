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
    [[nodiscard]] bool Start();
    /// Forgets all sessions and results.
    void Stop();

    void AddSession(SessionKey key, CLqmReceiver& receiver);
    /// Returns when no delivery to that session runs, unless it is called from one. False for an unknown session.
    [[nodiscard]] bool RemoveSession(SessionKey key);

    /// A result for an unknown session is dropped, and so is the oldest of too many.
    void Queue(SessionKey key, std::string result);

private:
    struct Result
    {
        SessionKey key;
        std::string text;
    };

    void Dispatch();

    CMutex m_mtxResults{ELockRank::LqmResults};
    CConditionVariable m_cvChanged;
    std::map<SessionKey, CLqmReceiver*> m_mapSessions QV_GUARDED_BY(m_mtxResults);
    std::deque<Result> m_dResults QV_GUARDED_BY(m_mtxResults); ///< Only of known sessions.
    SessionKey m_uDelivering QV_GUARDED_BY(m_mtxResults) = 0;
    bool m_bRunning QV_GUARDED_BY(m_mtxResults) = false;

    XRT_Thread m_threadDispatch;
};

} // namespace LQM_PROCESS
