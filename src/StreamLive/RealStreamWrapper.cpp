/*
 * Holds a player's one stream from start to stop. A start creates the stream, publishes it in
 * m_pStream and then joins the observer to it; a stop leaves the stream first and then hands it to
 * the manager. The queries work on their own copy of the pointer and do not take m_mtxStartStop.
 */
#include "StreamLive/RealStreamWrapper.h"

#include "Runtime/Mutex.h"
#include "StreamLive/RealStream.h"
#include "StreamLive/RealStreamMgr.h"

namespace PreviewLogical
{

bool CRealStreamWrapper::StartTakeStream(CRealStreamObserver& observer, const RealStreamParam& param)
{
    // Asked before locking: a stop on another thread may hold m_mtxStartStop while it waits for
    // this very observer call, and each would then wait for the other.
    if (IsInsideObserver())
    {
        return false;
    }
    const CScopedLock lock(m_mtxStartStop);
    // A stream whose connect has failed still counts as held, so a new start needs a stop first.
    if (m_pStream.Load())
    {
        return false;
    }

    const LogContext& log = param.stLogInfo;
    void* const self = this;
    void* const userData = &observer;
    const std::shared_ptr<CRealStream> stream = CRealStreamMgr::Instance().CreateRealStream(param);
    if (!stream)
    {
        LOG_WARN(log, QV_ERR_INVALID_HANDLE,
                 "[iHandle=%d,this=%p,bPreview=%d,pUserData=%p]CRealStreamMgr::Instance().CreateRealStream failed. "
                 "NULL == m_pStream.",
                 log.Handle(), self, false, userData);
        return false;
    }

    m_pStream.Store(stream); // Before the first callback, which may ask for it.
    const bool started = stream->StartTakeStream(observer);
    if (!started)
    {
        // Not retired, since no connect runs that could signal its end.
        m_pStream.Store(nullptr);
    }
    LOG_INFO(log,
             "[iHandle=%d,this=%p,bPreview=%d,pUserData=%p]m_pStream->StartTakeStream called in "
             "CRealStreamWrapper::StartTakeStream.",
             log.Handle(), self, started, userData);
    return started;
}

void CRealStreamWrapper::StopTakeStream(CRealStreamObserver& observer)
{
    if (IsInsideObserver())
    {
        return;
    }
    const CScopedLock lock(m_mtxStartStop);
    if (const std::shared_ptr<CRealStream> stream = m_pStream.Load())
    {
        stream->StopTakeStream(observer);
        LOG_INFO("[this=%p,pUserData=%p,m_pStream=%p]CRealStreamMgr::Instance().DestroyRealStream called in "
                 "CRealStreamWrapper::StopTakeStream.",
                 static_cast<void*>(this), static_cast<void*>(&observer), static_cast<void*>(stream.get()));
        // Emptied only after the observer has heard Stopped, so that a query or a nested stop made
        // inside that message still finds the stream.
        CRealStreamMgr::Instance().Retire(m_pStream.Exchange(nullptr));
    }
}

bool CRealStreamWrapper::IsInsideObserver() const
{
    // Concerns this thread and this player's stream only; another stream's callback does not
    // count.
    const std::shared_ptr<CRealStream> stream = m_pStream.Load();
    return stream && stream->IsCallingObserver();
}

int CRealStreamWrapper::MakeKeyFrame()
{
    // The copy keeps the stream alive through the call, even if a stop empties m_pStream
    // meanwhile.
    const std::shared_ptr<CRealStream> stream = m_pStream.Load();
    if (!stream)
    {
        return QV_ERR_NO_SOURCE;
    }
    return stream->MakeKeyFrame() ? QV_OK : Base::Error::GetLastError().second;
}

bool CRealStreamWrapper::SendDecodeInfo(const std::string& info, bool first)
{
    const std::shared_ptr<CRealStream> stream = m_pStream.Load();
    return !stream || stream->SendDecodeInfo(info, first);
}

int CRealStreamWrapper::GetLossRate(int isLossRateDisplay, double* lossRate)
{
    const std::shared_ptr<CRealStream> stream = m_pStream.Load();
    return stream ? stream->GetLossRate(isLossRateDisplay, lossRate) : -1;
}

void CRealStreamWrapper::GetConfigValue(StreamConfigValue& value)
{
    // Without a stream the value stays as the caller filled it.
    if (const std::shared_ptr<CRealStream> stream = m_pStream.Load())
    {
        stream->GetConfigValue(value);
    }
}

} // namespace PreviewLogical
