#pragma once

#include "Decoder/Engine/Engine.h"
#include "Runtime/Mutex.h"

#include <memory>
#include <vector>

namespace FRAMIX
{

/// Engines that play by one clock, and are paused and stepped together. Thread-safe: one command runs at a time.
class CSyncGroup
{
public:
    /// Null for an index that is out of range.
    static std::shared_ptr<CSyncGroup> Get(int index);

    void Join(CEngine& member);
    /// Waits for a running command.
    void Leave(CEngine& member);

    /// The members are about to get new data, and the clock starts again from that.
    void Rebase();
    void ShowBeforePause(bool shows);
    /// Returns when the members stand at one time, or have not got there in a while.
    void Pause();
    void Resume();
    /// Holds the members, and moves them on by the shortest of their frame intervals.
    void Step();

private:
    using Playbacks = std::vector<std::shared_ptr<CPlayback>>;

    Playbacks Playing() const QV_REQUIRES(m_mtxGroup);

    const std::shared_ptr<CPlayClock> m_pClock = std::make_shared<CPlayClock>();

    CMutex m_mtxGroup{ELockRank::DecoderSyncGroup}; ///< Guards the members below, and comes before an engine's locks.
    std::vector<CEngine*> m_vMembers QV_GUARDED_BY(m_mtxGroup);
    bool m_bShowsBeforePause QV_GUARDED_BY(m_mtxGroup) = false;
};

} // namespace FRAMIX
