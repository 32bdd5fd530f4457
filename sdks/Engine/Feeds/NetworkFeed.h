#pragma once

#include "Engine/Feeds/Feed.h"

#include "Container/Media/Demuxer.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <atomic>
#include <deque>

namespace Engine
{

class CConnectionFinder;

/// A real camera. A thread of its own reads it, so that neither a slow callback nor a silent camera holds the other up.
class CNetworkFeed : public CFeed
{
public:
    /// `stopped` ends every wait for the camera, and `wake` says that Next has news. Neither is called with a lock
    /// held.
    CNetworkFeed(std::function<bool()> stopped, std::function<void()> wake);
    ~CNetworkFeed() override;

    Status Open(Url url, const LiveUrlRequest& request);

    Step Next(Clock::time_point now) override;
    SessionState State() const override { return m_state; }
    std::optional<Connection> GetConnection() const override { return m_connection; }

private:
    Status Connect(const Url& url, const LiveUrlRequest& request);
    void ReadCamera();
    void Stamp(Container::Frame& frame);
    void Queue(Event event);
    void Disconnect();
    bool IsInterrupted();
    bool IsOverdue() const { return Clock::now() >= m_deadline; }

    const std::function<bool()> m_fnStopped;
    const std::function<void()> m_fnWake;
    SessionState m_state;
    std::optional<Connection> m_connection;
    std::chrono::milliseconds m_timeout{};
    /// Set by the destructor; the reading thread's interrupt checks read it without a lock.
    std::atomic<bool> m_bClosing = false;

    // Open's, and then the reading thread's.
    std::unique_ptr<Container::CDemuxer> m_pDemuxer;
    CConnectionFinder* m_pFinder = nullptr;
    Clock::time_point m_deadline;
    bool m_bDisconnecting = false;
    std::optional<int64_t> m_originMs; ///< The present time at the camera's time 0.
    int64_t m_iLatestMs = 0;

    CMutex m_mtxQueue{ELockRank::SdkQueue};
    std::deque<Event> m_dQueue QV_GUARDED_BY(m_mtxQueue);
    size_t m_uQueuedBytes QV_GUARDED_BY(m_mtxQueue) = 0;
    bool m_bAwaitsKey QV_GUARDED_BY(m_mtxQueue) = false;

    XRT_Thread m_thread;
};

} // namespace Engine
