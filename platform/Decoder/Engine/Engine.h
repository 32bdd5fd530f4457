#pragma once

#include "Decoder/Engine/Audience.h"
#include "Decoder/Engine/Playback.h"
#include "Runtime/Mutex.h"

#include <functional>
#include <memory>
#include <vector>

namespace FRAMIX
{

/// Plays frames on a screen, for a stream or for a file. Each start makes a new `CPlayback`; the engine keeps what
/// outlives it. Thread-safe.
class CEngine
{
public:
    explicit CEngine(CScreen& screen) : m_screen(screen) {}
    ~CEngine() { Stop(); }

    /// Stops what is playing first. Answers 0 or the code, and on 0 the new run in `playback`.
    [[nodiscard]] int Start(PlaySetup setup, WindowId window, const std::string& fontPath,
                            std::shared_ptr<CPlayback>& playback);
    /// Waits for a running picture callback, unless it is called from one. Observers hear of it afterwards.
    void Stop();
    /// Null while stopped.
    std::shared_ptr<CPlayback> Playback() const;

    void Configure(const std::function<void(PlaySettings&)>& change);
    /// Null gives it a clock of its own.
    void SetClock(std::shared_ptr<CPlayClock> clock);

    CAudience& Audience() { return m_audience; }
    /// It stays for as long as the engine does.
    void AddObserver(std::shared_ptr<CPlayObserver> observer) { m_audience.AddObserver(std::move(observer)); }

private:
    bool Halt();
    void JoinHalted();

    CScreen& m_screen;
    CAudience m_audience;

    CMutex m_mtxLifecycle{ELockRank::EngineLifecycle}; ///< Pairs the screen's opening with its closing. Comes first,
                                                       ///< and guards no member.

    mutable CMutex m_mtxEngine{ELockRank::Engine}; ///< Guards the members below, and comes before a pipeline's lock.
    std::shared_ptr<CPlayback> m_pPlayback QV_GUARDED_BY(m_mtxEngine);
    /// Their threads have not been joined.
    std::vector<std::shared_ptr<CPlayback>> m_vHalted QV_GUARDED_BY(m_mtxEngine);
    PlaySettings m_settings QV_GUARDED_BY(m_mtxEngine);
    std::shared_ptr<CPlayClock> m_pGroupClock QV_GUARDED_BY(m_mtxEngine);
};

} // namespace FRAMIX
