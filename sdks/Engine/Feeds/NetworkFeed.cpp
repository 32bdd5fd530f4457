#include "Engine/Feeds/NetworkFeed.h"

#include "Engine/CameraFolder.h"
#include "Engine/Feeds/ConnectionFinder.h"
#include "Runtime/Mutex.h"

namespace Engine
{
namespace
{

using Container::DemuxStatus;

struct Scheme
{
    std::string_view name;
    uint16_t tcpPort; ///< 0 for one without a connection.
};

constexpr Scheme kSchemes[] = {{"rtsp", 554}, {"rtsps", 322}, {"rtmp", 1935}, {"rtmps", 443},
                               {"http", 80},  {"https", 443}, {"udp", 0},     {"rtp", 0}};

/// The plug-in adds these for a streaming server. A camera may refuse a URL that has them.
constexpr std::string_view kPluginFlags[] = {"lqmSwitch", "playQuality", "firstScreen"};

/// What waits for a slow callback. Beyond it the stream goes on at a later key frame.
constexpr size_t kMaxQueuedBytes = 32 << 20;

/// Telling the camera that the stream is closed takes one write, and no answer is awaited.
constexpr std::chrono::milliseconds kFarewellTime(100);

/// A camera whose clock steps further back than B-frames account for, or this far ahead, has set it anew.
constexpr int64_t kMaxStepBackMs = 2'000;
constexpr int64_t kMaxStepAheadMs = 60'000;

[[nodiscard]] Error ToError(DemuxStatus status)
{
    switch (status)
    {
    case DemuxStatus::Ok:
        return Error::None;
    case DemuxStatus::NotFound:
        return Error::UnknownCamera;
    case DemuxStatus::Unauthorized:
        return Error::Unauthorized;
    case DemuxStatus::NoVideo:
        return Error::NoVideo;
    default:
        return Error::Unreachable;
    }
}

} // namespace

CNetworkFeed::CNetworkFeed(std::function<bool()> stopped, std::function<void()> wake)
    : m_fnStopped(std::move(stopped)), m_fnWake(std::move(wake))
{}

CNetworkFeed::~CNetworkFeed()
{
    m_bClosing = true;
    m_thread.Join();
    Disconnect();
}

Status CNetworkFeed::Open(Url url, const LiveUrlRequest& request)
{
    const Scheme* scheme = std::ranges::find(kSchemes, url.scheme, &Scheme::name);
    if (scheme == std::end(kSchemes))
    {
        return Error::NotSupported;
    }
    if (url.host.empty())
    {
        return Error::BadArgument;
    }
    for (const std::string_view flag : kPluginFlags)
    {
        url.RemoveFlag(flag);
    }
    m_timeout = request.timeout > m_timeout.zero() ? request.timeout : kDefaultTimeout;
    m_deadline = Clock::now() + m_timeout;

    CConnectionFinder finder(url, scheme->tcpPort, [this] { return IsInterrupted(); });
    m_pFinder = &finder;
    const Status status = Connect(url, request);
    m_pFinder = nullptr;
    if (!status.Ok())
    {
        return IsOverdue() ? Error::Timeout : status;
    }
    m_connection = finder.Result();
    m_state = {.head = m_pDemuxer->GetHead(), .zoneMinutes = CamerasZone()};
    return m_thread.Start("sdk-camera", [this] { ReadCamera(); }) ? Error::None : Error::NoResources;
}

Status CNetworkFeed::Connect(const Url& url, const LiveUrlRequest& request)
{
    const auto interrupted = [this] {
        if (m_pFinder != nullptr)
        {
            m_pFinder->Look();
        }
        return IsInterrupted();
    };
    m_pDemuxer = std::make_unique<Container::CDemuxer>();
    return ToError(m_pDemuxer->OpenUrl(url.Text(), {interrupted, request.minUdpPort, request.maxUdpPort}));
}

void CNetworkFeed::ReadCamera()
{
    m_deadline = Clock::now() + m_timeout;
    while (auto frame = m_pDemuxer->Read())
    {
        if (IsInterrupted())
        {
            break; // The demuxer has given up, and hands out what it had of a frame.
        }
        m_deadline = Clock::now() + m_timeout;
        Stamp(*frame);
        Queue(MakeEvent(EventKind::Data, *frame));
    }
    Queue(MakeBroken(IsOverdue() ? Error::Timeout : Error::Broken));
    Disconnect();
}

void CNetworkFeed::Stamp(Container::Frame& frame)
{
    if (frame.IsVideo())
    {
        const int64_t stepMs = m_originMs.value_or(0) + frame.timeMs - m_iLatestMs;
        if (!m_originMs || stepMs < -kMaxStepBackMs || stepMs > kMaxStepAheadMs)
        {
            m_originMs = std::max(NowMs(), m_iLatestMs + 1) - frame.timeMs;
        }
        m_iLatestMs = std::max(m_iLatestMs, *m_originMs + frame.timeMs);
    }
    frame.timeMs += m_originMs.value_or(0);
    frame.zoneMinutes = static_cast<int16_t>(m_state.zoneMinutes);
}

void CNetworkFeed::Queue(Event event)
{
    {
        const CScopedLock lock(m_mtxQueue);
        if (event.kind == EventKind::Data)
        {
            m_bAwaitsKey = m_uQueuedBytes > kMaxQueuedBytes || (m_bAwaitsKey && !event.frame.IsKey());
            if (m_bAwaitsKey)
            {
                return;
            }
        }
        m_uQueuedBytes += event.bytes.size();
        m_dQueue.push_back(std::move(event));
    }
    m_fnWake();
}

Step CNetworkFeed::Next(Clock::time_point /*now*/)
{
    const CScopedLock lock(m_mtxQueue);
    if (m_dQueue.empty())
    {
        return {};
    }
    Event event = std::move(m_dQueue.front());
    m_dQueue.pop_front();
    m_uQueuedBytes -= event.bytes.size();
    return {std::move(event)};
}

void CNetworkFeed::Disconnect()
{
    m_bDisconnecting = true;
    m_deadline = Clock::now() + kFarewellTime;
    m_pDemuxer.reset();
}

bool CNetworkFeed::IsInterrupted()
{
    return IsOverdue() || (!m_bDisconnecting && (m_bClosing || m_fnStopped()));
}

} // namespace Engine
