#pragma once

#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <deque>
#include <functional>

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
    CMutex m_mutexPauseSpeedCmd{ELockRank::PauseSpeedCommands};
    std::deque<KLSPauseSpeedCmd> m_dPauseSpeedCmd QV_GUARDED_BY(m_mutexPauseSpeedCmd);
    bool m_bStopPauseSpeed QV_GUARDED_BY(m_mutexPauseSpeedCmd) = false;
    CConditionVariable m_cvChanged;
    XRT_Thread m_thPauseSpeed; ///< Started by the first command.
};

} // namespace PlaybackLogical
