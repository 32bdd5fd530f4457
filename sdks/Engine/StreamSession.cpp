#include "Engine/StreamSession.h"

#include "Engine/Feeds/LoopFeed.h"
#include "Engine/Feeds/NetworkFeed.h"
#include "Engine/Feeds/RecordingFeed.h"
#include "Engine/Feeds/ThumbnailFeed.h"
#include "Runtime/Mutex.h"

#include <stdexcept>
#include <utility>

namespace Engine
{
namespace
{

Event Take(std::deque<Event>& events)
{
    Event event = std::move(events.front());
    events.pop_front();
    return event;
}

} // namespace

CStreamSession::CStreamSession(Sink sink) : m_fnSink(std::move(sink)), m_bDataEnabled(!m_fnSink) {}

void CStreamSession::Start()
{
    Change([this]() QV_REQUIRES(m_mtxState) { m_faults = CTestRig::Get().GetFaults(); });
    m_bRunning = true;
    if (!m_thread.Start("sdk-session", [this] { Run(); }))
    {
        m_bRunning = false;
        throw std::runtime_error("no thread for a session");
    }
}

// Opening

Status CStreamSession::OpenLive(const std::string& camera)
{
    return Open(std::make_unique<CLoopFeed>(), camera);
}

Status CStreamSession::OpenLiveUrl(const LiveUrlRequest& request)
{
    auto url = ParseUrl(request.url);
    if (!url)
    {
        return Error::BadArgument;
    }
    if (!request.account.user.empty())
    {
        url->account = request.account;
    }
    if (url->IsLocal())
    {
        const Status login = CheckAccount(url->account);
        return login.Ok() ? OpenLive(url->Camera()) : login;
    }
    return Open(std::make_unique<CNetworkFeed>(StopProbe(), [this] { Change([] {}); }), *url, request);
}

Status CStreamSession::OpenRecording(const PlayRequest& request)
{
    Change([&]() QV_REQUIRES(m_mtxState) { m_bHeadAsData = m_pFeed ? m_bHeadAsData : request.headAsData; });
    return Open(std::make_unique<CRecordingFeed>(), request, StopProbe());
}

Status CStreamSession::OpenThumbnails(const ThumbnailRequest& request)
{
    return Open(std::make_unique<CThumbnailFeed>(), request, StopProbe());
}

template <typename Feed, typename... Arguments>
Status CStreamSession::Open(std::unique_ptr<Feed> feed, const Arguments&... arguments)
{
    Status status = AwaitConnect();
    if (status.Ok())
    {
        status = feed->Open(arguments...);
    }
    Change([&]() QV_REQUIRES(m_mtxState) {
        status = m_bStopped || m_pFeed ? Error::WrongState : status;
        if (status.Ok())
        {
            m_pFeed = std::move(feed);
        }
    });
    return status;
}

/// Waits for as long as a test wants a connect to take.
Status CStreamSession::AwaitConnect()
{
    const Clock::time_point begin = Clock::now();
    CUniqueLock lock(m_mtxState);
    if (m_faults.connectDelay > Clock::duration::zero())
    {
        CTestRig::Get().CountPendingConnects(1);
        while (!m_bStopped && Clock::now() < begin + m_faults.connectDelay)
        {
            m_cvChanged.wait_until(lock, begin + m_faults.connectDelay);
        }
        CTestRig::Get().CountPendingConnects(-1);
    }
    return m_bStopped || m_pFeed ? Error::WrongState : Error::None;
}

std::function<bool()> CStreamSession::StopProbe() const
{
    return [this] { return IsStopped(); };
}

// Control

void CStreamSession::Change(const std::function<void()>& change)
{
    const CScopedLock lock(m_mtxState);
    change();
    m_cvChanged.notify_all();
}

CRecordingFeed* CStreamSession::Recording() const
{
    return dynamic_cast<CRecordingFeed*>(m_pFeed.get());
}

Status CStreamSession::ChangeRecording(const std::function<Status(CRecordingFeed&)>& change)
{
    Status status = Error::WrongState;
    Change([&]() QV_REQUIRES(m_mtxState) {
        if (CRecordingFeed* recording = Recording())
        {
            status = change(*recording);
        }
    });
    return status;
}

void CStreamSession::EnableData(bool enabled)
{
    Change([&]() QV_REQUIRES(m_mtxState) { m_bDataEnabled = enabled; });
}

void CStreamSession::Post(std::function<void()> task)
{
    Change([&]() QV_REQUIRES(m_mtxState) {
        if (!m_bStopped)
        {
            m_dTasks.push_back(std::move(task));
        }
    });
}

Status CStreamSession::Pause(bool paused)
{
    return ChangeRecording([&](CRecordingFeed& feed) { return feed.Pause(paused); });
}

Status CStreamSession::Seek(const SeekRequest& request)
{
    return ChangeRecording([&](CRecordingFeed& feed) QV_REQUIRES(m_mtxState) {
        m_dCutBlocks.clear();
        return m_failure.Ok() ? feed.Seek(request) : m_failure;
    });
}

Status CStreamSession::SetRange(int64_t beginMs, int64_t endMs)
{
    return ChangeRecording([&](CRecordingFeed& feed) { return feed.SetRange(beginMs, endMs); });
}

Status CStreamSession::LimitRate(uint64_t bytesPerSecond)
{
    return ChangeRecording([&](CRecordingFeed& feed) { return feed.LimitRate(bytesPerSecond); });
}

Status CStreamSession::Drag(int64_t timeMs)
{
    return ChangeRecording([&](CRecordingFeed& feed) QV_REQUIRES(m_mtxState) {
        if (!m_failure.Ok())
        {
            return m_failure;
        }
        return feed.Drag(timeMs);
    });
}

Status CStreamSession::EndDrag()
{
    return ChangeRecording(&CRecordingFeed::EndDrag);
}

SessionState CStreamSession::State() const
{
    const CScopedLock lock(m_mtxState);
    SessionState state = m_pFeed ? m_pFeed->State() : SessionState{};
    state.failure = m_failure;
    return state;
}

std::optional<Connection> CStreamSession::GetConnection() const
{
    const CScopedLock lock(m_mtxState);
    const auto own = m_pFeed ? m_pFeed->GetConnection() : std::nullopt;
    return own ? own : m_faults.connection;
}

void CStreamSession::ChangeFaults(const std::function<void(Faults&)>& change)
{
    Change([&]() QV_REQUIRES(m_mtxState) { change(m_faults); });
}

void CStreamSession::Inject(const Event& event)
{
    Change([&]() QV_REQUIRES(m_mtxState) {
        if (event.kind == EventKind::TestMessage || (m_pFeed && m_failure.Ok()))
        {
            m_dInjected.push_back(event);
            m_failure = event.kind == EventKind::Broken ? event.failure : m_failure;
        }
    });
}

bool CStreamSession::IsPaused() const
{
    const CScopedLock lock(m_mtxState);
    const CRecordingFeed* recording = Recording();
    return recording != nullptr && recording->IsPaused();
}

bool CStreamSession::IsDelivering() const
{
    const CScopedLock lock(m_mtxState);
    return m_uDeliveriesBegun != m_uDeliveriesEnded;
}

void CStreamSession::AwaitDelivery()
{
    if (!m_thread.IsCurrent())
    {
        CUniqueLock lock(m_mtxState);
        const uint64_t running = m_uDeliveriesBegun;
        m_cvChanged.wait(lock, [this, running]() QV_REQUIRES(m_mtxState) { return m_uDeliveriesEnded >= running; });
    }
}

void CStreamSession::Stop()
{
    {
        // Both go without the lock: a feed's thread takes it, and a task may own anything.
        std::unique_ptr<CFeed> feed;
        std::deque<std::function<void()>> tasks;
        Change([&]() QV_REQUIRES(m_mtxState) {
            m_bStopped = true;
            feed = std::move(m_pFeed);
            tasks.swap(m_dTasks);
        });
    }
    m_thread.Join();
}

// Delivery

void CStreamSession::Run()
{
    CUniqueLock lock(m_mtxState);
    while (!m_bStopped)
    {
        if (!m_dTasks.empty())
        {
            std::function<void()> task = std::move(m_dTasks.front());
            m_dTasks.pop_front();
            Deliver(std::move(task));
        }
        else if (Step step = m_fnSink ? NextStep() : Step{}; step.event)
        {
            Deliver([this, &step] { m_fnSink(*step.event); });
        }
        else if (step.dueAt)
        {
            m_cvChanged.wait_until(lock, *step.dueAt);
        }
        else
        {
            m_cvChanged.wait(lock);
        }
    }
    lock.unlock();
    m_bRunning = false;
}

void CStreamSession::Deliver(std::function<void()> delivery)
{
    ++m_uDeliveriesBegun;
    try
    {
        const CScopedUnlock unlocked(m_mtxState);
        std::exchange(delivery, nullptr)();
    }
    catch (...)
    {
        if (XRT_IsThreadEnding())
        {
            // The host has ended this thread inside its callback. Whoever waits for the delivery or the thread goes on.
            m_bRunning = false;
            EndDelivery();
            throw;
        }
        if (m_failure.Ok())
        {
            m_failure = Error::NoResources;
            m_dInjected.push_back(MakeBroken(m_failure));
        }
    }
    EndDelivery();
}

void CStreamSession::EndDelivery()
{
    ++m_uDeliveriesEnded;
    m_cvChanged.notify_all();
}

std::optional<Event> CStreamSession::Read(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    CUniqueLock lock(m_mtxState);
    while (!m_bStopped && !m_fnSink)
    {
        Step step = NextStep();
        if (step.event)
        {
            return std::move(step.event);
        }
        if (!m_failure.Ok() || (m_pFeed && m_pFeed->State().ended))
        {
            return m_failure.Ok() ? Event{.kind = EventKind::End} : MakeBroken(m_failure);
        }
        if (Clock::now() >= deadline)
        {
            break;
        }
        m_cvChanged.wait_until(lock, std::min(deadline, step.dueAt.value_or(deadline)));
    }
    return std::nullopt;
}

Step CStreamSession::NextStep()
{
    if (!m_dInjected.empty() && (m_bDataEnabled || m_dInjected.front().kind != EventKind::TestBlock))
    {
        return {Take(m_dInjected)};
    }
    if (!m_pFeed || !m_bDataEnabled || !m_failure.Ok())
    {
        return {};
    }
    Step step = NextOfStream();
    if (step.event && step.event->kind == EventKind::Broken)
    {
        m_failure = step.event->failure;
    }
    else if (step.event && step.event->kind == EventKind::Data)
    {
        step.event = CutBlock(std::move(*step.event));
        CTestRig::Get().CountBlock();
        if (m_faults.blocksBeforeSilence)
        {
            --*m_faults.blocksBeforeSilence;
        }
    }
    return step;
}

Step CStreamSession::NextOfStream()
{
    if (m_stage == Stage::Begin)
    {
        m_stage = Stage::Head;
        return {Event{.kind = EventKind::Begin}};
    }
    if (IsSilent())
    {
        return {};
    }
    if (std::exchange(m_stage, Stage::Feed) == Stage::Head && !m_faults.headLeftOut)
    {
        return {MakeEvent(m_bHeadAsData ? EventKind::Data : EventKind::Head, m_pFeed->State().head)};
    }
    if (m_dCutBlocks.empty())
    {
        return NextOfFeed();
    }
    return Recording() != nullptr && Recording()->IsPaused() ? Step{} : Step{Take(m_dCutBlocks)};
}

Step CStreamSession::NextOfFeed()
{
    try
    {
        return m_pFeed->Next(Clock::now());
    }
    catch (const std::bad_alloc&)
    {
        return {MakeBroken(Error::NoResources)};
    }
}

/// Answers the first block of the size that a test wants, and keeps the others.
Event CStreamSession::CutBlock(Event event)
{
    const size_t size = m_faults.blockSize;
    if (size == 0 || event.bytes.size() <= size)
    {
        return event;
    }
    std::vector<Event> blocks;
    for (Container::ByteView rest = event.bytes; !rest.empty(); rest = rest.subspan(blocks.back().bytes.size()))
    {
        const Container::ByteView part = rest.first(std::min(size, rest.size()));
        blocks.push_back({.kind = EventKind::Data, .bytes = {part.begin(), part.end()}, .frame = event.frame});
    }
    m_dCutBlocks.insert(m_dCutBlocks.begin(), blocks.begin(), blocks.end());
    return Take(m_dCutBlocks);
}

} // namespace Engine
