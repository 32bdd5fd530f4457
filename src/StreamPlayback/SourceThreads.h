#pragma once

#include "Common/LogContext.h"
#include "Runtime/Event.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <list>
#include <memory>

namespace PlaybackLogical
{

class CTakeStreamBaseImpl;

/// The threads on which a facade's stream sources connect and close, one for each. A source that was replaced stays
/// here for as long as its SDK takes, and holds up nobody. Thread-safe.
class CSourceThreads
{
public:
    /// The thread keeps the source until it has been asked to stop and has closed. False when there is no thread.
    [[nodiscard]] bool Run(std::shared_ptr<CTakeStreamBaseImpl> source);
    /// Waits for all of them. Each source must have been asked to stop.
    void JoinAll(const LogContext& log);

private:
    struct SourceThread
    {
        XRT_Event ended;
        XRT_Thread thread;
    };

    CMutex m_mtxThreads{ELockRank::SourceThreads};
    std::list<SourceThread> m_lThreads QV_GUARDED_BY(m_mtxThreads);
};

} // namespace PlaybackLogical
