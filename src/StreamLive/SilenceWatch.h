#pragma once

#include "Common/Silence.h"
#include "Runtime/Event.h"
#include "Runtime/Thread.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace PreviewLogical
{

/// Reports, once, the first whole period in which no block came. Thread-safe.
class CSilenceWatch
{
public:
    ~CSilenceWatch();

    /// `report` runs on the watch's own thread. Only the first call starts anything.
    void Start(std::chrono::milliseconds period, std::function<void()> report);
    void NoteBlock() { m_activity.NoteBlock(); }
    /// Ends the watch for good, without waiting for a report in progress.
    void Stop();

private:
    void Watch(std::chrono::milliseconds period, const std::function<void()>& report);

    CStreamActivity m_activity;
    std::atomic<bool> m_bStarted = false;
    XRT_Event m_hStopEvent;
    XRT_Thread m_thread;
};

} // namespace PreviewLogical
