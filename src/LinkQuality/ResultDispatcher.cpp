/*
 * Queues results under a lock and delivers them one by one on a single thread, with the lock
 * released during the delivery. One condition variable serves both sides: it wakes the thread for
 * a new result or a stop, and it wakes RemoveSession when a delivery ends.
 */
#include "LinkQuality/ResultDispatcher.h"

#include "Base/Log.h"
#include "Runtime/Mutex.h"

namespace LQM_PROCESS
{
namespace
{

constexpr size_t kMostWaitingResults = 4096;

void Deliver(CLqmReceiver& receiver, const std::string& result)
{
    try
    {
        receiver.CallBackLqmInfo(result);
    }
    catch (const std::exception& error)
    {
        LOG_WARN("A link-quality result could not be delivered: %s", error.what());
    }
}

} // namespace

bool CResultDispatcher::Start()
{
    {
        // The flag is set before the thread starts, because Dispatch returns as soon as it finds
        // it false.
        const CScopedLock lock(m_mtxResults);
        m_bRunning = true;
    }
    return m_threadDispatch.Start("qv-link-results", [this] { Dispatch(); });
}

void CResultDispatcher::Stop()
{
    {
        const CScopedLock lock(m_mtxResults);
        m_bRunning = false;
        m_mapSessions.clear();
        m_dResults.clear();
    }
    m_cvChanged.notify_all();
    m_threadDispatch.Join();
}

void CResultDispatcher::AddSession(SessionKey key, CLqmReceiver& receiver)
{
    const CScopedLock lock(m_mtxResults);
    m_mapSessions[key] = &receiver;
}

bool CResultDispatcher::RemoveSession(SessionKey key)
{
    CUniqueLock lock(m_mtxResults);
    const bool known = m_mapSessions.erase(key) != 0;
    std::erase_if(m_dResults, [key](const Result& result) { return result.key == key; });
    // On the dispatch thread itself this wait would never end, since only that thread clears the
    // mark.
    m_cvChanged.wait(lock,
                     [&]() QV_REQUIRES(m_mtxResults) { return m_uDelivering != key || m_threadDispatch.IsCurrent(); });
    return known;
}

void CResultDispatcher::Queue(SessionKey key, std::string result)
{
    const CScopedLock lock(m_mtxResults);
    if (!m_mapSessions.contains(key))
    {
        return;
    }
    if (m_dResults.size() == kMostWaitingResults)
    {
        m_dResults.pop_front();
    }
    m_dResults.push_back({key, std::move(result)});
    m_cvChanged.notify_all();
}

void CResultDispatcher::Dispatch()
{
    CUniqueLock lock(m_mtxResults);
    for (;;)
    {
        m_cvChanged.wait(lock, [this]() QV_REQUIRES(m_mtxResults) { return !m_bRunning || !m_dResults.empty(); });
        if (!m_bRunning)
        {
            return;
        }
        const Result result = std::move(m_dResults.front());
        m_dResults.pop_front();
        // The lookup cannot miss: Queue accepts only known sessions, and a session and its waiting
        // results are erased under one lock.
        CLqmReceiver& receiver = *m_mapSessions.at(result.key);

        // Set before the lock is released, so that RemoveSession sees the delivery and the
        // receiver outlives it.
        m_uDelivering = result.key;
        lock.unlock();
        Deliver(receiver, result.text);
        lock.lock();
        m_uDelivering = 0;
        m_cvChanged.notify_all();
    }
}

} // namespace LQM_PROCESS
