/*
 * Turns compressed sound frames into interleaved 16-bit samples. Decode opens a decoder when the
 * codec changes, feeds it the frame and has Append convert whatever comes out. Decoder and
 * converter are kept between calls, so the frames of a stream should come in order to the same
 * object.
 */
#include "Decoder/Sound/AudioDecoder.h"

#include <algorithm>

namespace FRAMIX
{
namespace
{

// Sound with more channels is mixed down to two by the converter.
constexpr int kMostChannels = 2;

} // namespace

Samples CAudioDecoder::Decode(const Container::Frame& frame)
{
    Samples samples;
    if (!Open(frame.codecs.audio) || frame.data.empty() ||
        avcodec_send_packet(m_pDecoder.get(), Container::MakePacket(frame.data).get()) < 0)
    {
        return samples;
    }
    const Container::AvPtr<AVFrame> decoded = Container::MakeFrame();
    // One packet may yield several frames, or none while the decoder still waits for more.
    while (avcodec_receive_frame(m_pDecoder.get(), decoded.get()) == 0)
    {
        Append(*decoded, samples);
    }
    return samples;
}

bool CAudioDecoder::Open(Container::AudioCodec codec)
{
    // The codec is noted even if opening fails, so one that cannot be opened is tried once and not
    // again at every frame.
    if (codec != m_codec)
    {
        m_codec = codec;
        m_pDecoder = Container::MakeDecoder(Container::ToCodecId(codec));
        if (m_pDecoder && codec != Container::AudioCodec::Aac) // AAC names its format in every frame.
        {
            // G.711 data has no header, so rate and channel count must be set before the decoder
            // is opened.
            m_pDecoder->sample_rate = Container::kG711SampleRate;
            av_channel_layout_default(&m_pDecoder->ch_layout, 1);
        }
        if (m_pDecoder && avcodec_open2(m_pDecoder.get(), nullptr, nullptr) < 0)
        {
            m_pDecoder.reset();
        }
    }
    return m_pDecoder != nullptr;
}

void CAudioDecoder::Append(const AVFrame& decoded, Samples& samples)
{
    const SoundFormat format = {decoded.sample_rate, std::min(decoded.ch_layout.nb_channels, kMostChannels)};
    const Container::AvPtr<AVFrame> converted = Container::MakeFrame();
    converted->format = AV_SAMPLE_FMT_S16;
    converted->sample_rate = format.rate;
    av_channel_layout_default(&converted->ch_layout, format.channels);

    // A new converter takes its formats from the first frames, and refuses others later.
    if (!m_pConverter || swr_convert_frame(m_pConverter.get(), converted.get(), &decoded) < 0)
    {
        m_pConverter.reset(swr_alloc());
        if (!m_pConverter || swr_convert_frame(m_pConverter.get(), converted.get(), &decoded) < 0)
        {
            return;
        }
    }
    // Samples have a single format, so if it changes within one packet, what was gathered before
    // is dropped.
    if (samples.format != format)
    {
        samples = {format};
    }
    const auto* values = reinterpret_cast<const int16_t*>(converted->data[0]);
    // FFmpeg counts samples per channel: 1024 in stereo are 2048 values.
    samples.values.insert(samples.values.end(), values, values + converted->nb_samples * format.channels);
}

} // namespace FRAMIX
