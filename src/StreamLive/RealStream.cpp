#include "StreamLive/RealStream.h"

#include "Base/Trace.h"
#include "Runtime/Mutex.h"
#include "StreamLive/LiveSources.h"
#include "StreamLive/RealStreamMgr.h"

#include <algorithm>
#include <utility>

namespace PreviewLogical
{
namespace
{

constexpr int kMaxObservers = 65;
constexpr int kStepIntervalMs = 100;
constexpr int kNoObserverError = 2;
constexpr std::array kObservedTypes{QV_STREAM_HEAD, QV_STREAM_DATA, QV_STREAM_OTHER_DATA,
                                    QV_STREAM_DISTRIBUTION_BUFF_TIME, QV_STREAM_SMART_DISTRIBUTION_FLAG};

/// Calls `end` as the scope is left, also by the unwind of a thread that the host ends inside a status.
template <typename End>
class [[nodiscard]] CScopeEnd
{
public:
    explicit CScopeEnd(End end) : m_end(std::move(end)) {}
    ~CScopeEnd() { m_end(); }
    CScopeEnd(const CScopeEnd&) = delete;
    CScopeEnd& operator=(const CScopeEnd&) = delete;

private:
    End m_end;
};

} // namespace

CRealStream::CRealStream(RealStreamParam param)
    : CSingleBaseThreadNoAssert("qv-live-connect"), m_param(std::move(param)), m_pBehavior(MakeBehavior(m_param, *this))
{}

CRealStream::~CRealStream()
{
    EndThread();
    m_pBehavior->Disconnect(); // Nothing is left to do after a stop.
}

bool CRealStream::StartTakeStream(CRealStreamObserver& observer)
{
    const CCallbackLock::COperation lock(m_mtxStop);
    if (m_iObserverCount >= kMaxObservers)
    {
        return false;
    }
    {
        const CCallbackLock::COperation listLock(m_mtxList);
        m_vObserver.push_back(&observer);
        m_vNeedHead.push_back(&observer);
    }

    if (++m_iObserverCount > 1)
    {
        // The request only hurries the new observer's first picture: a refused one leaves it to the next key frame.
        static_cast<void>(m_pBehavior->MakeKeyFrame());
    }
    else if (!BeginThread(kStepIntervalMs))
    {
        --m_iObserverCount;
        const CCallbackLock::COperation listLock(m_mtxList);
        RemoveObserver(observer);
        return false;
    }
    return true;
}

void CRealStream::StopTakeStream(CRealStreamObserver& observer)
{
    const CCallbackLock::COperation lock(m_mtxStop);
    const bool last = --m_iObserverCount == 0;
    if (last)
    {
        m_bLeft = true;
        m_pBehavior->AsyncDisconnect();
    }
    {
        // In one step, so that the end of a connect reaches the observer before the message Stopped or not at all.
        const CCallbackLock::COperation listLock(m_mtxList);
        if (last)
        {
            TellObservers({RealStreamMsgType::Stopped});
        }
        RemoveObserver(observer);
    }
    // Only now, since the connect then fails at once, and nobody is to hear of that.
    if (last)
    {
        m_pBehavior->InterruptConnect();
    }
}

void CRealStream::RemoveObserver(CRealStreamObserver& observer)
{
    std::erase(m_vObserver, &observer);
    std::erase(m_vNeedHead, &observer);
}

bool CRealStream::MakeKeyFrame()
{
    if (m_iObserverCount == 0)
    {
        Base::Error::SetLastError({kNoObserverError, 0, kNoObserverError});
        return false;
    }
    return m_pBehavior->MakeKeyFrame();
}

void CRealStream::Step()
{
    EndThread(); // This step is the only one.

    const CScopeEnd connectEnd([this] { EndConnect(); });
    if (!m_bLeft)
    {
        OnStreamMsg(Connect());
    }
}

void CRealStream::EndConnect()
{
    // A stop that came during the connect found no session to close, or closed it already.
    if (m_bLeft)
    {
        m_pBehavior->Disconnect();
    }
    m_hConnectEnded.Set();
    // Asked after the event is set: a stop that came later finds it set, and lets the stream go itself.
    if (m_bLeft)
    {
        CRealStreamMgr::Instance().ConnectEnded();
    }
}

RealStreamMsg CRealStream::Connect()
{
    Base::Trace::Adopt(m_param.iTraceId);
    if (m_pBehavior->Connect())
    {
        return {RealStreamMsgType::Connected};
    }

    Base::Error::ErrorCode error = Base::Error::GetLastError();
    const auto info = error.extraTexts.find(kCascadingErrorInfo);
    const bool cascaded = info != error.extraTexts.end() && !info->second.empty();
    return {cascaded ? RealStreamMsgType::CascadedError : RealStreamMsgType::ConnectFailed, std::move(error)};
}

void CRealStream::OnStreamData(const std::uint8_t* data, std::uint32_t length, int dataType)
{
    const CScopedLock lock(m_mtxList);
    const CCallScope calling(this);

    for (CRealStreamObserver* const observer : std::exchange(m_vNeedHead, {}))
    {
        if (m_byHead)
        {
            observer->OnStreamData(m_byHead->data(), m_byHead->size(), QV_STREAM_HEAD);
        }
    }

    if (dataType == QV_STREAM_HEAD && data != nullptr)
    {
        std::copy_n(data, std::min<std::size_t>(length, QV_STREAM_HEAD_SIZE), m_byHead.emplace().begin());
    }

    if (std::ranges::find(kObservedTypes, dataType) != kObservedTypes.end())
    {
        for (CRealStreamObserver* const observer : m_vObserver)
        {
            observer->OnStreamData(data, length, dataType);
        }
    }
}

void CRealStream::OnStreamMsg(const RealStreamMsg& message)
{
    const CScopedLock lock(m_mtxList);
    TellObservers(message);
}

void CRealStream::TellObservers(const RealStreamMsg& message)
{
    const CCallScope calling(this);
    for (CRealStreamObserver* const observer : m_vObserver)
    {
        observer->OnStreamMsg(message);
    }
}

} // namespace PreviewLogical
