/*
 * Decodes, plays and measures a stream's sound on a thread that OnSound starts when needed. Frames
 * go through the queue `m_dWork`, in which a Work without a frame means silence; the thread ends
 * when the queue is empty and there is no more use for it. A list shared by the sounds decides
 * which may be heard when some were opened without sharing.
 */
#include "Decoder/Sound/Sound.h"

#include "Base/Singleton.h"
#include "Decoder/Sound/AudioDecoder.h"
#include "Decoder/Sound/SoundDevice.h"
#include "Runtime/Mutex.h"

#include <vector>

namespace FRAMIX
{
namespace
{

/// A second or more of sound. When a device is so far behind, it is all dropped.
constexpr size_t kMostFramesWaiting = 64;

/// The sounds that were opened without sharing. The last of them is the only one that is heard.
class CExclusiveSounds
{
public:
    void Set(const CSound* sound, bool exclusive)
    {
        const CScopedLock lock(m_mtxSounds);
        // Erasing first keeps a sound from being listed twice, and opening it again moves it to
        // the end, where it is the one heard. When it leaves, the one before it is heard again.
        std::erase(m_vSounds, sound);
        if (exclusive)
        {
            m_vSounds.push_back(sound);
        }
    }

    bool MayBeHeard(const CSound* sound) const
    {
        const CScopedLock lock(m_mtxSounds);
        return m_vSounds.empty() || m_vSounds.back() == sound;
    }

private:
    mutable CMutex m_mtxSounds{ELockRank::Sounds};
    std::vector<const CSound*> m_vSounds QV_GUARDED_BY(m_mtxSounds);
};

CExclusiveSounds& ExclusiveSounds()
{
    return Base::singleton<CExclusiveSounds>::instance();
}

Samples AtVolume(Samples samples, int volume)
{
    for (int16_t& value : samples.values)
    {
        value = static_cast<int16_t>(value * volume / QV_VOLUME_FULL);
    }
    return samples;
}

} // namespace

CSound::~CSound()
{
    // OnStop only tells the thread to finish; the Join waits until it no longer uses the members.
    OnStop();
    m_thread.Join();
}

void CSound::Open(bool share)
{
    const CScopedLock lock(m_mtxWork);
    ExclusiveSounds().Set(this, !share);
    m_bOpen = true;
}

void CSound::Close()
{
    const CScopedLock lock(m_mtxWork);
    ExclusiveSounds().Set(this, false);
    m_bOpen = false;
    if (m_bRunning)
    {
        // Put in front, so that the thread wakes and closes the device before it turns to the
        // sound still queued.
        m_dWork.push_front(Work());
        m_cvWork.notify_one();
    }
}

void CSound::OnSound(const Container::Frame& frame, bool audible)
{
    // Sound that nobody hears or measures is not even copied.
    if (!(m_bOpen && audible) && !m_meter.HasListener())
    {
        return;
    }
    const CScopedLock lock(m_mtxWork);
    if (m_dWork.size() >= kMostFramesWaiting)
    {
        // One silence replaces the 64 frames, so the device drops its backlog too, and the new
        // frame follows it.
        m_dWork.assign(1, Work());
    }
    m_dWork.push_back({std::make_shared<Container::Frame>(frame), audible});
    m_bStopped = false;
    // The flag is read and set under the lock under which Run clears it, so a frame is either seen
    // by the running thread or starts a new one.
    m_bRunning = m_bRunning || m_thread.Start("qv-sound", [this] { Run(); });
    m_cvWork.notify_one();
}

void CSound::OnSilence()
{
    const CScopedLock lock(m_mtxWork);
    // Without a running thread there is no device to silence, so the queue is just emptied.
    m_dWork.assign(m_bRunning ? 1 : 0, Work());
    m_cvWork.notify_one();
}

void CSound::OnStop()
{
    // These two take the lock themselves, so it is not yet held here.
    Close();
    OnSilence();
    const CScopedLock lock(m_mtxWork);
    m_bStopped = true;
    m_cvWork.notify_one();
}

void CSound::Run()
{
    // Closing the device may take its time, so the thread counts as running until that is over.
    for (bool running = true; running;)
    {
        PlayUntilIdle();
        const CScopedLock lock(m_mtxWork);
        // Sound may have arrived while the device was being closed; then the thread goes round
        // again instead of leaving it in the queue.
        running = m_bRunning = !m_dWork.empty();
    }
}

void CSound::PlayUntilIdle()
{
    CAudioDecoder decoder;
    CSoundDevice device;
    while (const std::optional<Work> work = AwaitWork())
    {
        const Samples samples = work->frame ? decoder.Decode(*work->frame) : Samples();
        // Asked anew for each piece of work, as another sound may be opened or closed at any
        // moment.
        const bool heard = m_bOpen && ExclusiveSounds().MayBeHeard(this);
        if (!heard)
        {
            device.Close(); // Some devices serve one user at a time.
        }
        if (!work->frame)
        {
            device.Silence();
        }
        else if (!samples.values.empty())
        {
            if (heard && work->audible)
            {
                device.Play(AtVolume(samples, m_uVolume));
            }
            // Measured before the volume is applied, and also when the sound is not heard.
            m_meter.Measure(samples, work->frame->timeMs);
        }
    }
}

std::optional<CSound::Work> CSound::AwaitWork()
{
    CUniqueLock lock(m_mtxWork);
    m_cvWork.wait(lock, [this]() QV_REQUIRES(m_mtxWork) {
        // Queued work goes first: even after a stop, the thread ends only once the queue is empty.
        return !m_dWork.empty() || m_bStopped || (!m_bOpen && !m_meter.HasListener());
    });
    if (m_dWork.empty())
    {
        return std::nullopt;
    }
    Work work = std::move(m_dWork.front());
    m_dWork.pop_front();
    return work;
}

} // namespace FRAMIX
