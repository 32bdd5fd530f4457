#include "StreamPlayback/SourceThreads.h"

#include "Runtime/Mutex.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{
namespace
{

constexpr int kSlowCloseMs = 5000;

/// Lets go of a source, and marks its thread as ended, also when the host ends the thread inside a callback.
class CSourceEnd
{
public:
    CSourceEnd(std::shared_ptr<CTakeStreamBaseImpl>& source, XRT_Event& ended) : m_source(source), m_ended(ended) {}
    ~CSourceEnd()
    {
        m_source.reset();
        m_ended.Set();
    }
    CSourceEnd(const CSourceEnd&) = delete;
    CSourceEnd& operator=(const CSourceEnd&) = delete;

private:
    std::shared_ptr<CTakeStreamBaseImpl>& m_source;
    XRT_Event& m_ended;
};

} // namespace

bool CSourceThreads::Run(std::shared_ptr<CTakeStreamBaseImpl> source)
{
    const CScopedLock lock(m_mtxThreads);
    m_lThreads.remove_if([](const SourceThread& old) { return old.ended.IsSet(); });

    SourceThread& added = m_lThreads.emplace_back();
    const bool started = added.thread.Start("qv-source", [source = std::move(source), &added]() mutable {
        const CSourceEnd end(source, added.ended);
        source->Run();
    });
    if (!started)
    {
        m_lThreads.pop_back();
    }
    return started;
}

void CSourceThreads::JoinAll(const LogContext& log)
{
    const CScopedLock lock(m_mtxThreads);
    while (!m_lThreads.empty())
    {
        // Even a slow one is waited for: its thread is inside an SDK that may be unloaded next.
        if (!m_lThreads.front().ended.Wait(std::chrono::milliseconds(kSlowCloseMs)))
        {
            LOG_INFO(log, "[ihandle=%d] ~CTakeStream timeout (%d ms), force clean m_mTakeStream.size=%zu", log.Handle(),
                     kSlowCloseMs, m_lThreads.size());
        }
        m_lThreads.pop_front();
    }
}

} // namespace PlaybackLogical
