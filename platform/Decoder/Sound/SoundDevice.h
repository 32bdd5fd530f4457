#pragma once

#include "Decoder/Sound/Samples.h"

#include <chrono>
#include <memory>

using snd_pcm_t = struct _snd_pcm;

namespace FRAMIX
{

/// ALSA's "default" device, which is open from the first samples until `Close`. It is for one thread, on which it
/// keeps ALSA's messages off stderr.
class CSoundDevice
{
public:
    CSoundDevice();

    /// Queues the samples. What finds no room is dropped, and so is everything while there is no device.
    void Play(const Samples& samples);
    /// Drops what has not been heard yet.
    void Silence();
    void Close() { m_pDevice.reset(); }

private:
    struct Closer
    {
        void operator()(snd_pcm_t* device) const;
    };

    void Open(SoundFormat format);

    std::unique_ptr<snd_pcm_t, Closer> m_pDevice;
    SoundFormat m_format;
    std::chrono::steady_clock::time_point m_tNextTry;
};

} // namespace FRAMIX
