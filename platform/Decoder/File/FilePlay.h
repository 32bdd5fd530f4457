#pragma once

#include "Decoder/File/FileFeeder.h"
#include "Runtime/Mutex.h"

#include <atomic>

namespace FRAMIX
{

/// One file while it is played: its seeks and turns, which run one at a time and return when their picture shows.
/// Times are those of its `CFileIndex`. Thread-safe.
class CFilePlay
{
public:
    explicit CFilePlay(int deviceType) : m_iDeviceType(deviceType) {}

    /// Once. Answers 0 or the code.
    [[nodiscard]] int Open(const std::string& path, const std::string& key) { return m_feeder.Open(path, key); }
    /// Once, after `Open`. False if there is no thread to be had.
    [[nodiscard]] bool Attach(std::shared_ptr<CPlayback> playback);

    /// Plays from the start, or holds the picture at a recorded time.
    void Begin(std::optional<int64_t> heldMs);
    void Seek(int64_t timeMs);
    /// Answers 0 or the code.
    [[nodiscard]] int Step(Direction direction);
    /// Plays on in the direction that was set last.
    void Resume();
    void SetDirection(Direction direction);

    const CFileIndex& Index() const { return m_feeder.Index(); }
    int DeviceType() const { return m_iDeviceType; }

    /// When the picture at `timeMs` was taken.
    int64_t TimeOfDay(int64_t timeMs) const { return Index().ToRecorded(timeMs) + m_iClockOffsetMs; }
    void SetFirstFrameTime(int64_t timeMs) { m_iClockOffsetMs = timeMs - Index().FirstMs(); }

private:
    void Turn(Direction direction) QV_REQUIRES(m_mtxControl);

    const int m_iDeviceType;
    std::shared_ptr<CPlayback> m_pPlayback;
    CFileFeeder m_feeder;
    std::atomic<int64_t> m_iClockOffsetMs = 0; ///< Set and read without a lock, by any caller.

    CMutex m_mtxControl{ELockRank::FileControl};
    /// Of play, whichever way a step has gone.
    Direction m_direction QV_GUARDED_BY(m_mtxControl) = Direction::Forward;
};

} // namespace FRAMIX
