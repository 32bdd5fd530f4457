#pragma once

#include "Decoder/Sound/Samples.h"
#include "quorvid/effect_types.h"

#include <atomic>
#include <cstddef>
#include <mutex>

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

    std::atomic<bool> m_bHasListener = false;
    std::recursive_mutex m_mtxListener; ///< Guards the members below, and is held during a report.
    Listener m_listener;
    Tally m_tally;
};

} // namespace FRAMIX
