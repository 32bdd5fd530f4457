/*
 * Adds up the sound that passes and reports its average and peak level to a listener once enough
 * has gathered. `m_reporter` names the thread that is in the callback, during which the lock is
 * given back; other threads wait for it, but the callback itself may call in again.
 */
#include "Decoder/Sound/LevelMeter.h"
#include "Runtime/Mutex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace FRAMIX
{
namespace
{

constexpr double kFullScale = 32768;
constexpr double kMsPerSecond = 1000;

// Full scale is 0 dB and half of it, 16384, about -6. Silence would give minus infinity, which the
// lower limit catches.
float ToDecibels(double amplitude)
{
    return std::max(static_cast<float>(20 * std::log10(amplitude / kFullScale)), QV_LEVEL_SILENCE);
}

} // namespace

void CLevelMeter::SetListener(const Listener& listener)
{
    CUniqueLock lock(m_mtxListener);
    m_cvReported.wait(lock, [this]() QV_REQUIRES(m_mtxListener) { return !IsReportingElsewhere(); });
    m_listener = listener;
    // Sound gathered for the previous listener must not count in the new one's first report.
    m_tally = {};
    m_bHasListener = listener.callback != nullptr;
}

void CLevelMeter::Measure(const Samples& samples, int64_t timeMs)
{
    CUniqueLock lock(m_mtxListener);
    m_cvReported.wait(lock, [this]() QV_REQUIRES(m_mtxListener) { return !IsReportingElsewhere(); });
    if (!m_listener.callback)
    {
        return;
    }
    for (const int value : samples.values)
    {
        m_tally.squares += value * value;
        m_tally.peak = std::max(m_tally.peak, std::abs(value));
    }
    m_tally.count += samples.values.size();
    // 320 values in one channel at 8000 Hz make 40 ms; in two channels they make 20.
    m_tally.ms +=
        kMsPerSecond * static_cast<double>(samples.values.size()) / samples.format.channels / samples.format.rate;
    if (m_tally.ms < m_listener.intervalMs)
    {
        return;
    }
    const Tally tally = std::exchange(m_tally, {});
    // A copy, as the callback may replace the listener while it runs.
    const Listener listener = m_listener;
    OUT_PUT_DB_INFO level = {ToDecibels(std::sqrt(tally.squares / static_cast<double>(tally.count))),
                             ToDecibels(tally.peak), timeMs};
    // The callback may set the listener anew, and others wait until it has returned.
    const std::optional<std::thread::id> outer = std::exchange(m_reporter, std::this_thread::get_id());
    {
        const CScopedUnlock unlocked(m_mtxListener);
        listener.callback(listener.handle, &level, listener.user);
    }
    // After a report made from within a callback, this puts the outer one back, so that other
    // threads go on waiting for that.
    m_reporter = outer;
    m_cvReported.notify_all();
}

bool CLevelMeter::IsReportingElsewhere() const
{
    return m_reporter && *m_reporter != std::this_thread::get_id();
}

} // namespace FRAMIX
