/*
 * Feeds decoded samples to ALSA without blocking, and does without sound when there is no device.
 * `Play` opens the device when it is closed or the format has changed, has `Configure` set it up,
 * and writes what fits. A failure closes the device and sets `m_tNextTry`, before which `Open`
 * gives up at once, so a missing device is not asked for again with each batch of samples.
 * `Silence` empties the queue but keeps the device ready for the next `Play`.
 */
#include "Decoder/Sound/SoundDevice.h"

#include "Base/Log.h"

extern "C" { // ALSA leaves snd_lib_error_set_local outside its own such block.
#include <alsa/asoundlib.h>
}

#include <algorithm>

namespace FRAMIX
{
namespace
{

using namespace std::chrono_literals;

constexpr std::chrono::microseconds kBufferTime = 400ms;
/// Play begins once so much is queued. It rides out jitter, and is less than sound comes ahead of its picture.
constexpr auto kLeadTime = 80ms;
// Counted from the failure, and checked in `Open`.
constexpr auto kRetryTime = 2s;

void IgnoreMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
                   va_list /*arguments*/)
{}

// Answers 0 or ALSA's negative error. Each step is skipped once an earlier one has failed, so the
// first error is the one answered.
[[nodiscard]] int Configure(snd_pcm_t* device, SoundFormat format)
{
    snd_pcm_sw_params_t* params = nullptr;
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    int result = snd_pcm_set_params(device, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                                    format.rate, 1, kBufferTime.count());
    result = result < 0 ? result : snd_pcm_get_params(device, &bufferSize, &periodSize);
    result = result < 0 ? result : snd_pcm_sw_params_malloc(&params);
    if (result < 0)
    {
        return result;
    }
    snd_pcm_sw_params_current(device, params);
    // The threshold is counted in frames: at a rate of 48000, 80 ms are 3840. It may not exceed
    // the real buffer, or play would wait for more than can be queued and not begin by itself.
    snd_pcm_sw_params_set_start_threshold(device, params,
                                          std::min<snd_pcm_uframes_t>(format.rate * kLeadTime / 1s, bufferSize));
    result = snd_pcm_sw_params(device, params);
    snd_pcm_sw_params_free(params);
    return result;
}

} // namespace

CSoundDevice::CSoundDevice()
{
    // ALSA keeps this handler per thread, so the object has to be made on the thread that plays.
    snd_lib_error_set_local(IgnoreMessage);
}

void CSoundDevice::Closer::operator()(snd_pcm_t* device) const
{
    // Discards what is still queued, so that closing does not wait for it to be heard.
    snd_pcm_drop(device);
    snd_pcm_close(device);
}

void CSoundDevice::Play(const Samples& samples)
{
    if (!m_pDevice || samples.format != m_format)
    {
        Open(samples.format);
    }
    if (!m_pDevice)
    {
        return;
    }
    const auto write = [&] {
        // ALSA counts frames, not values: 1920 values of stereo are 960 frames. A count below that
        // means that the buffer is full, and the rest is not written again.
        return snd_pcm_writei(m_pDevice.get(), samples.values.data(), samples.values.size() / m_format.channels);
    };
    snd_pcm_sframes_t result = write();
    // After `snd_pcm_prepare` the queue is empty, and play begins again once the lead time has
    // been queued. If preparing fails, the first error stays in `result` and closes the device
    // below.
    if ((result == -EPIPE || result == -ESTRPIPE) && snd_pcm_prepare(m_pDevice.get()) == 0) // It ran dry, or slept.
    {
        result = write();
    }
    // -EAGAIN only says that there is no room at all, so these samples are dropped and the device
    // stays open.
    if (result < 0 && result != -EAGAIN)
    {
        LOG_WARN("The sound device has failed: %s", snd_strerror(static_cast<int>(result)));
        Close();
        m_tNextTry = std::chrono::steady_clock::now() + kRetryTime;
    }
}

void CSoundDevice::Silence()
{
    // A drop leaves the device stopped, and it takes no samples until it is prepared again. On
    // failure it is closed without setting `m_tNextTry`.
    if (m_pDevice && (snd_pcm_drop(m_pDevice.get()) < 0 || snd_pcm_prepare(m_pDevice.get()) < 0))
    {
        Close();
    }
}

void CSoundDevice::Open(SoundFormat format)
{
    Close();
    if (std::chrono::steady_clock::now() < m_tNextTry)
    {
        return;
    }
    snd_pcm_t* device = nullptr;
    // With SND_PCM_NONBLOCK, neither a busy device nor a full buffer makes the thread wait.
    int result = snd_pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (result >= 0)
    {
        // Owned before it is configured, so that the `Close` below also frees a device that
        // refuses the format.
        m_pDevice.reset(device);
        m_format = format;
        result = Configure(device, format);
    }
    if (result < 0)
    {
        LOG_DEBUG("There is no sound device to play on: %s", snd_strerror(result));
        Close();
        m_tNextTry = std::chrono::steady_clock::now() + kRetryTime;
    }
}

} // namespace FRAMIX
