#pragma once

#include "Decoder/Engine/PlayObserver.h"
#include "Decoder/Sound/LevelMeter.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <atomic>
#include <deque>
#include <optional>

namespace FRAMIX
{

/// Plays and measures the sound that an engine hands it. That is done on a thread which lives only while there is
/// something to do, and which nothing but the destructor waits for, so that no device can hold the picture or the host.
class CSound final : public CPlayObserver
{
public:
    ~CSound() override;

    /// Unless it is shared, every other sound of the process is silent until this one is closed.
    void Open(bool share);
    void Close();
    void SetVolume(uint16_t volume) { m_uVolume = volume; }
    uint16_t Volume() const { return m_uVolume; }
    CLevelMeter& Meter() { return m_meter; }

    void OnSound(const Container::Frame& frame, bool audible) override;
    void OnSilence() override;
    /// Closes it.
    void OnStop() override;

private:
    /// A frame to play, or without one the order to fall silent.
    struct Work
    {
        std::shared_ptr<const Container::Frame> frame;
        bool audible = false;
    };

    void Run();
    void PlayUntilIdle();
    /// Nothing when no more is to be expected.
    std::optional<Work> AwaitWork();

    /// Changed under `m_mtxWork`, and read without a lock by the sound's quick look and by its thread.
    std::atomic<bool> m_bOpen = false;
    std::atomic<uint16_t> m_uVolume = QV_VOLUME_FULL; ///< Set and read without a lock.
    CLevelMeter m_meter;

    CMutex m_mtxWork{ELockRank::SoundWork}; ///< Guards the members below, and the changes of `m_bOpen`.
    CConditionVariable m_cvWork;
    std::deque<Work> m_dWork QV_GUARDED_BY(m_mtxWork);
    bool m_bRunning QV_GUARDED_BY(m_mtxWork) = false;
    bool m_bStopped QV_GUARDED_BY(m_mtxWork) = false; ///< No sound has come since the engine's stop.
    XRT_Thread m_thread;
};

} // namespace FRAMIX
