#pragma once

#include "Engine/StreamSession.h"
#include "Runtime/Mutex.h"

#include <vector>

namespace Engine
{

/// Owns the SDK's sessions. One that is let go of inside its own sink stays here until its thread has ended.
class CSessionList
{
public:
    using SessionPtr = std::shared_ptr<CStreamSession>;

    static CSessionList& Get();

    void Add(SessionPtr session);
    std::vector<SessionPtr> All() const;

    /// Forgets the sessions whose threads have ended.
    void Sweep();

private:
    mutable CMutex m_mtxSessions{ELockRank::SdkSessions};
    std::vector<SessionPtr> m_vSessions QV_GUARDED_BY(m_mtxSessions);
};

} // namespace Engine
