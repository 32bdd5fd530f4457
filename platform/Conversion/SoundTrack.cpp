/*
 * Turns a stream's sound into AAC packets with times counted in samples. AAC with ADTS headers is
 * repacked, and G.711 is decoded and encoded again. The factory picks the track from a first
 * frame, Add decides where a frame's sound belongs and has the track convert it, and Finish brings
 * out what an encoder still holds.
 */
#include "Conversion/SoundTrack.h"

#include "Container/ByteOrder.h"
#include "Conversion/Target.h"

namespace Conversion
{
namespace
{

using Container::AudioCodec;
using Container::AvPtr;
using Container::ByteView;

constexpr int kSamplesPerPacket = 1024;

/// Sound further than this from its time jumps ahead, or is left out.
constexpr int64_t kMaxDriftMs = 200;

void Check(int result)
{
    Require(result >= 0, KASMO_ERR_RESOURCES);
}

// The payload is a view into the bytes that were read, and is valid only as long as they are.
// `size` includes the header.
struct AdtsFrame
{
    uint16_t config = 0; ///< As an AudioSpecificConfig.
    int sampleRate = 0;
    int channels = 0;
    size_t size = 0;
    ByteView payload;
};

// Reads the frame at the front of `bytes`, or answers nothing if it is damaged or cut short.
// Profile bits 1, rate index 4 and layout 2 mean type 2, 44100 Hz and two channels, and the config
// is 2 << 11 | 4 << 7 | 2 << 3 = 0x1210.
std::optional<AdtsFrame> ReadAdtsFrame(ByteView bytes)
{
    constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    constexpr int kChannels[] = {0, 1, 2, 3, 4, 5, 6, 8};
    constexpr size_t kHeaderSize = 7;
    constexpr size_t kCrcSize = 2;

    // Eight bytes are read at once below, one more than the header has.
    if (bytes.size() <= kHeaderSize)
    {
        return std::nullopt;
    }
    const auto bits = Container::ReadBigEndian<uint64_t>(bytes, 0);
    const size_t headerSize = kHeaderSize + ((bits >> 48 & 1) != 0 ? 0 : kCrcSize);
    const uint64_t type = (bits >> 46 & 0x3) + 1;
    const uint64_t rateIndex = bits >> 42 & 0xF;
    const uint64_t layout = bits >> 38 & 0x7;
    const size_t size = bits >> 21 & 0x1FFF;
    // Rate indexes from 13 up have no entry in the table, and layout 0 gives no channel count. A
    // size beyond the header guarantees that a caller stepping from frame to frame moves on.
    if (bits >> 52 != 0xFFF || rateIndex >= std::size(kRates) || layout == 0 || size <= headerSize ||
        size > bytes.size())
    {
        return std::nullopt;
    }
    return AdtsFrame{static_cast<uint16_t>(type << 11 | rateIndex << 7 | layout << 3), kRates[rateIndex],
                     kChannels[layout], size, bytes.subspan(headerSize, size - headerSize)};
}

/// Takes the ADTS headers off.
class CAacTrack final : public CSoundTrack
{
public:
    explicit CAacTrack(const AdtsFrame& first)
        : CSoundTrack(AudioCodec::Aac, first.sampleRate), m_uConfig(first.config), m_iChannels(first.channels)
    {}

    void Describe(AVCodecParameters& parameters) const override
    {
        parameters.codec_type = AVMEDIA_TYPE_AUDIO;
        parameters.codec_id = AV_CODEC_ID_AAC;
        parameters.sample_rate = SampleRate();
        parameters.frame_size = kSamplesPerPacket;
        av_channel_layout_default(&parameters.ch_layout, m_iChannels);
        Container::Bytes config;
        Container::AppendBigEndian(config, m_uConfig, sizeof(m_uConfig));
        SetExtraData(parameters, config);
    }

    void Finish(Packets& /*packets*/) override {}

private:
    // One piece of sound may hold several ADTS frames. Three of them at position 5000 get the
    // times 5000, 6024 and 7048, and the answer is 3072. The first one that is unreadable or has
    // another configuration ends the loop, and the rest is dropped, since the track has just one
    // configuration.
    int64_t Convert(ByteView sound, int64_t position, Packets& packets) override
    {
        int64_t samples = 0;
        for (auto frame = ReadAdtsFrame(sound); frame && frame->config == m_uConfig; frame = ReadAdtsFrame(sound))
        {
            AVPacket& packet = *packets.emplace_back(Container::MakePacket(frame->payload));
            packet.pts = packet.dts = position + samples;
            packet.duration = kSamplesPerPacket;
            packet.flags = AV_PKT_FLAG_KEY;
            samples += kSamplesPerPacket;
            sound = sound.subspan(frame->size);
        }
        return samples;
    }

    const uint16_t m_uConfig;
    const int m_iChannels;
};

/// Encodes G.711, which MP4 does not carry.
class CG711Track final : public CSoundTrack
{
public:
    explicit CG711Track(AudioCodec codec)
        : CSoundTrack(codec, Container::kG711SampleRate), m_pDecoder(Container::MakeDecoder(ToCodecId(codec))),
          m_pEncoder(avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_AAC)))
    {
        constexpr int kBitRate = 32'000;
        Require(m_pDecoder && m_pEncoder, KASMO_ERR_RESOURCES);
        m_pEncoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_pEncoder->bit_rate = kBitRate;
        // This makes the encoder put its configuration in its extradata, from where Describe
        // passes it to the track.
        m_pEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        for (AVCodecContext* context : {m_pDecoder.get(), m_pEncoder.get()})
        {
            context->sample_rate = SampleRate();
            // One tick is one sample, so positions can serve as packet times unchanged.
            context->time_base = {1, SampleRate()};
            av_channel_layout_default(&context->ch_layout, 1);
            Check(avcodec_open2(context, nullptr, nullptr));
        }
    }

    void Describe(AVCodecParameters& parameters) const override
    {
        Check(avcodec_parameters_from_context(&parameters, m_pEncoder.get()));
    }

    void Finish(Packets& packets) override
    {
        // The encoder accepts a frame shorter than 1024 samples only as the last one.
        if (!m_vSamples.empty())
        {
            EncodeSamples(packets);
        }
        // A null frame drains the encoder, which takes no more sound afterwards.
        Encode(nullptr, packets);
    }

private:
    int64_t Convert(ByteView sound, int64_t position, Packets& packets) override
    {
        constexpr float kFullScale = 32768;
        const auto decoded = Container::MakeFrame();
        Check(avcodec_send_packet(m_pDecoder.get(), Container::MakePacket(sound).get()));
        Check(avcodec_receive_frame(m_pDecoder.get(), decoded.get()));

        // Samples left from earlier calls lie just before the new sound. With pieces of 320, the
        // fourth begins at 960 with 960 held, so the packet begins at 0. It is full after 64 more
        // samples, and the other 256 wait, starting at 1024.
        m_iPosition = position - std::ssize(m_vSamples);
        // G.711 has one byte for each sample, so the size in bytes is also the number of samples.
        for (const int16_t sample : std::span(reinterpret_cast<const int16_t*>(decoded->data[0]), sound.size()))
        {
            m_vSamples.push_back(sample / kFullScale);
            if (m_vSamples.size() == kSamplesPerPacket)
            {
                EncodeSamples(packets);
            }
        }
        return std::ssize(sound);
    }

    void EncodeSamples(Packets& packets)
    {
        const auto frame = Container::MakeFrame();
        frame->format = m_pEncoder->sample_fmt;
        frame->nb_samples = static_cast<int>(m_vSamples.size());
        frame->pts = m_iPosition;
        av_channel_layout_default(&frame->ch_layout, 1);
        Check(av_frame_get_buffer(frame.get(), 0));
        // The format is planar, but with one channel the first plane holds everything.
        std::ranges::copy(m_vSamples, reinterpret_cast<float*>(frame->data[0]));
        m_iPosition += frame->nb_samples;
        m_vSamples.clear();
        Encode(frame.get(), packets);
    }

    void Encode(const AVFrame* frame, Packets& packets)
    {
        Check(avcodec_send_frame(m_pEncoder.get(), frame));
        // A frame sent may yield no packet yet, or several when draining, so packets are taken
        // until the encoder has no more.
        for (auto packet = Container::MakePacket(); avcodec_receive_packet(m_pEncoder.get(), packet.get()) >= 0;
             packet = Container::MakePacket())
        {
            if (packet->pts >= 0) // The encoder's lead-in lies before the file's beginning.
            {
                packets.push_back(std::move(packet));
            }
        }
    }

    const AvPtr<AVCodecContext> m_pDecoder;
    const AvPtr<AVCodecContext> m_pEncoder;
    std::vector<float> m_vSamples; ///< Too few for a packet.
    int64_t m_iPosition = 0;       ///< Of the first of them.
};

} // namespace

// AAC without a readable ADTS header gives null, and so does any other codec. CMp4Target then
// tries again with the next sound, until its muxer is open.
std::unique_ptr<CSoundTrack> CSoundTrack::For(const Container::Frame& frame)
{
    if (frame.codecs.audio == AudioCodec::ALaw || frame.codecs.audio == AudioCodec::MuLaw)
    {
        return std::make_unique<CG711Track>(frame.codecs.audio);
    }
    const auto first = frame.codecs.audio == AudioCodec::Aac ? ReadAdtsFrame(frame.data) : std::nullopt;
    return first ? std::make_unique<CAacTrack>(*first) : nullptr;
}

// Places sound right after the sound before it unless the times have drifted apart. At 8000 Hz, a
// frame at 1000 ms belongs at sample 8000. If the next free sample is 7840, it is 20 ms late and
// goes to 7840, leaving no gap. If that is 4000, it is 500 ms late and jumps to 8000. If that is
// 12000, it would overlap by 500 ms and is left out, as is sound before the file's beginning.
void CSoundTrack::Add(const Container::Frame& frame, Packets& packets)
{
    const AVRational sample = {1, m_iSampleRate};
    const int64_t wanted = av_rescale_q(frame.timeMs, Container::kMilliseconds, sample);
    const int64_t next = m_nextSample.value_or(wanted);
    const int64_t lateMs = av_rescale_q(wanted - next, sample, Container::kMilliseconds);
    if (wanted >= 0 && lateMs >= -kMaxDriftMs)
    {
        const int64_t position = lateMs > kMaxDriftMs ? wanted : next;
        m_nextSample = position + Convert(frame.data, position, packets);
    }
}

void SetExtraData(AVCodecParameters& parameters, ByteView data)
{
    // FFmpeg frees this memory together with the parameters, so it has to come from its own
    // allocator. Its readers may run past the end, which the zeroed padding allows for.
    parameters.extradata = static_cast<uint8_t*>(av_mallocz(data.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    Require(parameters.extradata != nullptr, KASMO_ERR_RESOURCES);
    parameters.extradata_size = static_cast<int>(data.size());
    std::ranges::copy(data, parameters.extradata);
}

} // namespace Conversion
