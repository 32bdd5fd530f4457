#pragma once

#include "Decoder/Sound/Samples.h"
#include "quorvid/effect_types.h"

#include "Runtime/Mutex.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <thread>

namespace FRAMIX
{

/// Tells the host how loud the sound is. Any thread may call it, also from the callback.
class CLevelMeter
{
public:
    struct Listener
    {
        int handle = 0;
        AudioDataVolumeCallBack callback = nullptr;
        void* user = nullptr;
        uint32_t intervalMs = 0; ///< So much sound makes one report; 0 reports every frame.
    };

    /// Waits for a report that another thread is making.
    void SetListener(const Listener& listener);
    bool HasListener() const { return m_bHasListener; }

    void Measure(const Samples& samples, int64_t timeMs);

private:
    /// The sound since the last report.
    struct Tally
    {
        double squares = 0;
        size_t count = 0;
        int peak = 0;
        double ms = 0;
    };

    /// Whether a report is being made on another thread than this one.
    bool IsReportingElsewhere() const QV_REQUIRES(m_mtxListener);

    /// Read without the lock by `HasListener`, so that the sound's quick look never waits.
    std::atomic<bool> m_bHasListener = false;
    CMutex m_mtxListener{ELockRank::LevelListener}; ///< Guards the members below. It is given back during a report.
    CConditionVariable m_cvReported;
    Listener m_listener QV_GUARDED_BY(m_mtxListener);
    Tally m_tally QV_GUARDED_BY(m_mtxListener);
    std::optional<std::thread::id> m_reporter QV_GUARDED_BY(m_mtxListener); ///< The thread that makes a report.
};

} // namespace FRAMIX
