#include "Engine/SessionList.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace Engine
{

std::shared_ptr<CSession> CSession::Create(Sink sink)
{
    auto session = std::make_shared<CStreamSession>(std::move(sink));
    CSessionList::Get().Sweep();
    CSessionList::Get().Add(session);
    std::shared_ptr<CSession> owner(session.get(), [session](CSession* /*released*/) mutable {
        std::exchange(session, nullptr)->Stop();
        CSessionList::Get().Sweep();
    });
    session->Start();
    return owner;
}

CSessionList& CSessionList::Get()
{
    return Base::singleton<CSessionList>::instance();
}

void CSessionList::Add(SessionPtr session)
{
    const CScopedLock lock(m_mtxSessions);
    m_vSessions.push_back(std::move(session));
}

std::vector<CSessionList::SessionPtr> CSessionList::All() const
{
    const CScopedLock lock(m_mtxSessions);
    return m_vSessions;
}

void CSessionList::Sweep()
{
    std::vector<SessionPtr> finished; // Goes after the lock: a sink may own other sessions.
    const CScopedLock lock(m_mtxSessions);
    const auto tail = std::ranges::partition(m_vSessions, [](const SessionPtr& each) { return !each->IsFinished(); });
    finished.assign(std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    m_vSessions.erase(tail.begin(), tail.end());
}

} // namespace Engine
