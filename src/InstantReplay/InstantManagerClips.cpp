// The life of the manager's clip: how it starts, who feeds it, and who finishes it.

#include "InstantReplay/InstantManager.h"

#include "BufferPool/MemBufPool.h"
#include "Common/CallScope.h"
#include "InstantReplay/FileClip.h"
#include "Runtime/Mutex.h"

#include <cinttypes>

namespace InstantReplay
{

void CInstantManager::SetDataCallBack(ClipSink sink)
{
    m_dataCallBack.Store(std::move(sink));
}

bool CInstantManager::IsInClipCallBack() const
{
    return CCallScope::IsInside(&m_pClip);
}

int CInstantManager::StartClips(const ClipsParam& request, const ClipStart& start)
{
    if (IsInClipCallBack())
    {
        return QV_ERR_UNSUPPORTED;
    }
    const CScopedLock lock(m_mtxClip);
    FinishClip(0);
    if (!start.isPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }

    const bool pooled = m_pool.GetFluidControl();
    LOG_INFO(m_log, "[ihandle=%d, lLength:%zu, time:%" PRId64 ", bGetBufStream:%d] StartClips is Called.", Handle(),
             start.unshown, start.timeMs, !pooled);
    const int result = OpenClip(MakeClip(request, start.convertToMp4), start, !pooled);
    if (result == QV_OK)
    {
        // A stream that passes the pool by now may go through it after a change of speed.
        m_pool.GetPartStream(pooled ? std::optional(start.timeMs) : std::nullopt,
                             [this](ByteView bytes) { InputData(bytes, false, false); });
    }
    return result;
}

std::unique_ptr<CClip> CInstantManager::MakeClip(const ClipsParam& request, bool convertToMp4)
{
    const auto onEnd = [this] { PostClipJob([this] { FinishEndedClip(); }); };
    const ClipSink sink = m_dataCallBack.Load();
    if (!sink)
    {
        return std::make_unique<CFileClip>(onEnd, request, convertToMp4, m_strLastClipPath, m_log);
    }
    return std::make_unique<CCallBackClip>(onEnd, [this, sink](int dataType, ByteView bytes) {
        const CCallScope inside(&m_pClip);
        sink(dataType, bytes);
    });
}

/// One step under the data lock, so that the next block joins on to the backlog.
int CInstantManager::OpenClip(std::unique_ptr<CClip> clip, const ClipStart& start, bool withBacklog)
{
    const CScopedLock lock(m_mutex);
    m_pClip = std::move(clip);
    if (const int result = m_pClip->Begin(m_buffer.Heads()); result != QV_OK)
    {
        m_pClip.reset();
        return result;
    }
    m_bClips = true;

    const ByteSink write = [this](ByteView bytes) QV_REQUIRES(m_mutex) {
        m_pClip->Write(bytes);
        return QV_OK;
    };
    if (withBacklog && m_buffer.GetBacklog(start.unshown, start.timeMs, write) != QV_OK)
    {
        m_pClip->End(ClipEnd::Failed);
    }
    return QV_OK;
}

void CInstantManager::StopClips(size_t unshown)
{
    LOG_INFO(m_log, "[ihandle=%d, lLength:%zu, clips_state:%d] StopClips is Called.", Handle(), unshown, IsClips());
    if (IsInClipCallBack())
    {
        m_mutex.AssertHeld(); // This thread holds the data lock.
        m_pClip->End(ClipEnd::Stopped);
        return;
    }
    const CScopedLock lock(m_mtxClip);
    FinishClip(unshown);
}

/// Under the clip lock, which alone changes the answer.
bool CInstantManager::HasClip() const
{
    const CScopedLock lock(m_mutex);
    return m_pClip != nullptr;
}

/// The host may have been quicker, and even have started another.
void CInstantManager::FinishEndedClip()
{
    const CScopedLock lock(m_mtxClip);
    const bool ended = [this] {
        const CScopedLock dataLock(m_mutex);
        return m_pClip && m_pClip->HasEnded();
    }();
    if (ended)
    {
        FinishClip(0);
    }
}

/// The stream waits only until the clip has been taken out of its way.
void CInstantManager::FinishClip(size_t unshown)
{
    if (!HasClip())
    {
        return;
    }
    m_pool.StopPartStream();
    const std::unique_ptr<CClip> clip = [this] {
        const CScopedLock dataLock(m_mutex);
        return std::move(m_pClip);
    }();

    clip->Finish(unshown);
    m_bClips = false;
    ReportClipEnd(clip->EndReason());
}

/// The status comes with no lock held and with nobody waiting for it, so the host may make any call from it.
void CInstantManager::ReportClipEnd(ClipEnd reason)
{
    const auto report = [this](int status, int code, const char* text) {
        PostClipJob([=, this] { m_owner.CallBackErrorInfo(QV_STATUS_TYPE_DECODER, status, code, text, 0); });
    };
    if (reason == ClipEnd::Failed)
    {
        report(QV_STATUS_CLIP_EXCEPTION, QV_ERR_CLIP_WRITE, "Decode is StateClipsException");
    }
    else if (reason == ClipEnd::Full)
    {
        report(QV_STATUS_RECORD_FINISHED, QV_OK, "Decode is RecordFinished");
    }
}

void CInstantManager::PostClipJob(std::function<void()> job)
{
    if (!m_clipJobs.Start() || !m_clipJobs.PostTask(std::move(job)))
    {
        LOG_ERROR(m_log, QV_ERR_NO_RESOURCES, "[ihandle=%d] The end of a clip cannot be reported.", Handle());
    }
}

} // namespace InstantReplay
