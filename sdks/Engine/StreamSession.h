#pragma once

#include "Engine/Feeds/Feed.h"
#include "Engine/TestRig.h"

#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <deque>

namespace Engine
{

class CRecordingFeed;

/// The one kind of session: a thread that takes events from a feed and hands them on, with no lock held.
class CStreamSession final : public CSession
{
public:
    explicit CStreamSession(Sink sink);

    /// Throws when no thread can be had.
    void Start();

    Status OpenLive(const std::string& camera) override;
    Status OpenLiveUrl(const LiveUrlRequest& request) override;
    Status OpenRecording(const PlayRequest& request) override;
    Status OpenThumbnails(const ThumbnailRequest& request) override;
    void EnableData(bool enabled) override;
    void Post(std::function<void()> task) override;
    std::optional<Event> Read(std::chrono::milliseconds timeout) override;
    void AwaitDelivery() override;
    void Stop() override;
    Status Pause(bool paused) override;
    Status Seek(const SeekRequest& request) override;
    Status SetRange(int64_t beginMs, int64_t endMs) override;
    Status LimitRate(uint64_t bytesPerSecond) override;
    Status Drag(int64_t timeMs) override;
    Status EndDrag() override;
    SessionState State() const override;
    std::optional<Connection> GetConnection() const override;

    bool IsStopped() const { return m_bStopped; }

    /// Stopped, and its thread has nothing left to run.
    bool IsFinished() const { return m_bStopped && !m_bRunning; }

    // For the test rig.
    void ChangeFaults(const std::function<void(Faults&)>& change);
    void Inject(const Event& event);
    bool IsPaused() const;
    /// A delivery has begun and not returned.
    bool IsDelivering() const;

private:
    /// What the stream has to send next.
    enum class Stage
    {
        Begin,
        Head,
        Feed,
    };

    template <typename Feed, typename... Arguments>
    Status Open(std::unique_ptr<Feed> feed, const Arguments&... arguments);
    Status AwaitConnect();
    std::function<bool()> StopProbe() const;

    /// Runs `change` under the lock, and wakes whoever waits for one. A change that touches what the lock guards says
    /// so: `[&]() QV_REQUIRES(m_mtxState) { ... }`.
    void Change(const std::function<void()>& change) QV_EXCLUDES(m_mtxState);
    Status ChangeRecording(const std::function<Status(CRecordingFeed&)>& change);

    void Run();
    /// Gives the lock back for the delivery, and takes it again after it, also when the host ends the thread in it.
    void Deliver(std::function<void()> delivery) QV_REQUIRES(m_mtxState);

    void EndDelivery() QV_REQUIRES(m_mtxState);
    Step NextStep() QV_REQUIRES(m_mtxState);
    Step NextOfStream() QV_REQUIRES(m_mtxState);
    Step NextOfFeed() QV_REQUIRES(m_mtxState);
    Event CutBlock(Event event) QV_REQUIRES(m_mtxState);
    bool IsSilent() const QV_REQUIRES(m_mtxState) { return m_faults.blocksBeforeSilence == 0u; }
    CRecordingFeed* Recording() const QV_REQUIRES(m_mtxState);

    const Sink m_fnSink;
    /// Set under the lock. The feeds' stop probes, the session list and the test rig read it without the lock.
    std::atomic<bool> m_bStopped = false;
    /// The session list reads it without the lock, to sweep the sessions whose threads have ended.
    std::atomic<bool> m_bRunning = false;

    mutable CMutex m_mtxState{ELockRank::SdkStream};
    CConditionVariable m_cvChanged;
    std::unique_ptr<CFeed> m_pFeed QV_GUARDED_BY(m_mtxState) QV_PT_GUARDED_BY(m_mtxState);
    std::deque<std::function<void()>> m_dTasks QV_GUARDED_BY(m_mtxState);
    Stage m_stage QV_GUARDED_BY(m_mtxState) = Stage::Begin;
    bool m_bDataEnabled QV_GUARDED_BY(m_mtxState);
    bool m_bHeadAsData QV_GUARDED_BY(m_mtxState) = false;
    Status m_failure QV_GUARDED_BY(m_mtxState);
    uint64_t m_uDeliveriesBegun QV_GUARDED_BY(m_mtxState) = 0;
    uint64_t m_uDeliveriesEnded QV_GUARDED_BY(m_mtxState) = 0;

    Faults m_faults QV_GUARDED_BY(m_mtxState);
    std::deque<Event> m_dInjected QV_GUARDED_BY(m_mtxState);
    std::deque<Event> m_dCutBlocks QV_GUARDED_BY(m_mtxState); ///< The rest of a pack that goes in several blocks.

    XRT_Thread m_thread;
};

} // namespace Engine
