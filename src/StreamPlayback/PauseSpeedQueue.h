#pragma once

#include "Runtime/Thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace PlaybackLogical
{

/// A pause, a resume or a change of speed.
struct KLSPauseSpeedCmd
{
    bool bSetPause = false; ///< Else it sets the speed.
    bool bPause = false;
    int iSpeed = 0;
};

/// Carries commands out in order on a thread of its own, so that whoever gives them need not wait for the server.
/// Every new command drops the pauses and resumes that still wait. Any thread may call it.
class CPauseSpeedQueue
{
public:
    using Executor = std::function<void(const KLSPauseSpeedCmd&)>;

    explicit CPauseSpeedQueue(Executor execute) : m_fnExecute(std::move(execute)) {}
    ~CPauseSpeedQueue() { Stop(); }

    void Push(const KLSPauseSpeedCmd& command);
    /// Drops what waits and all that comes later, and waits for the command that is running.
    void Stop();

private:
    void SetPauseSpeed();

    const Executor m_fnExecute;
    std::mutex m_mutexPauseSpeedCmd; ///< Guards the next two.
    std::deque<KLSPauseSpeedCmd> m_dPauseSpeedCmd;
    bool m_bStopPauseSpeed = false;
    std::condition_variable m_cvChanged;
    XRT_Thread m_thPauseSpeed; ///< Started by the first command.
};

} // namespace PlaybackLogical
