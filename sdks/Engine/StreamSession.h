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

    /// Runs `change` under the lock, and wakes whoever waits for one.
    void Change(const std::function<void()>& change);
    Status ChangeRecording(const std::function<Status(CRecordingFeed&)>& change);

    void Run();
    void Deliver(CUniqueLock& lock, std::function<void()> delivery);

    // Under the lock.
    void EndDelivery();
    Step NextStep();
    Step NextOfStream();
    Step NextOfFeed();
    Event CutBlock(Event event);
    bool IsSilent() const { return m_faults.blocksBeforeSilence == 0u; }
    CRecordingFeed* Recording() const;

    const Sink m_fnSink;
    std::atomic<bool> m_bStopped = false; ///< Set under the lock.
    std::atomic<bool> m_bRunning = false;

    mutable CMutex m_mtxState{ELockRank::SdkStream}; ///< Guards all below but the thread.
    CConditionVariable m_cvChanged;
    std::unique_ptr<CFeed> m_pFeed;
    std::deque<std::function<void()>> m_dTasks;
    Stage m_stage = Stage::Begin;
    bool m_bDataEnabled;
    bool m_bHeadAsData = false;
    Status m_failure;
    uint64_t m_uDeliveriesBegun = 0;
    uint64_t m_uDeliveriesEnded = 0;

    Faults m_faults;
    std::deque<Event> m_dInjected;
    std::deque<Event> m_dCutBlocks; ///< The rest of a pack that goes in several blocks.

    XRT_Thread m_thread;
};

} // namespace Engine
