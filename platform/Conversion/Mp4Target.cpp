/*
 * Gathers pictures and sound packets, and writes them through FFmpeg's MP4 muxer as a fragment
 * when a key frame arrives, when the pictures take too many bytes, or at the end. Write shifts a
 * frame's time from the stream's clock to the file's, and drops frames until a usable key frame
 * has come. The muxer is opened with the first fragment, when it is known whether there is sound.
 * Its bytes collect in a buffer that is handed to the output after the header, after a fragment
 * and after the trailer.
 */
#include "Conversion/Mp4Target.h"

#include "Container/ByteOrder.h"
#include "Conversion/PictureSize.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <utility>

namespace Conversion
{
namespace
{

// The track numbers are the order in which OpenMuxer adds the streams.
constexpr int kVideoTrack = 0;
constexpr int kSoundTrack = 1;
constexpr int kIoBufferSize = 64 << 10;

/// A longer GOP is written in several fragments.
constexpr size_t kFragmentBytes = 8 << 20;

/// A key frame further than this after the picture before it follows a seek, and the gap is closed.
constexpr int64_t kMaxGapMs = 5'000;

/// FFmpeg takes no picture that is decoded after it is shown. So decoding times are given this much earlier, and the
/// muxer, which may write negative offsets, moves them back.
constexpr int64_t kDecodingLeadMs = 60'000;

void Check(int result)
{
    Require(result >= 0, result == AVERROR(ENOMEM) ? KASMO_ERR_RESOURCES : KASMO_ERR_STREAM);
}

template <typename T>
T* Allocated(T* object)
{
    Require(object != nullptr, KASMO_ERR_RESOURCES);
    return object;
}

// FFmpeg calls this from C code, which no exception may cross, so running out of memory is
// answered as an error code.
int Collect(void* bytes, uint8_t* data, int size) noexcept
try
{
    Container::AppendBytes(*static_cast<Container::Bytes*>(bytes), {data, static_cast<size_t>(size)});
    return size;
}
catch (const std::bad_alloc&)
{
    return AVERROR(ENOMEM);
}

void DescribeVideo(AVCodecParameters& parameters, const Container::Frame& key)
{
    const PictureSize size = ReadPictureSize(key);
    parameters.codec_type = AVMEDIA_TYPE_VIDEO;
    parameters.codec_id = ToCodecId(key.codecs.video);
    parameters.width = size.width;
    parameters.height = size.height;
    SetExtraData(parameters, key.data); // The muxer picks the parameter sets out.
}

} // namespace

void CMp4Target::Write(Container::Frame frame, Container::ByteView /*watermark*/)
{
    // A key frame goes first because it may change the offset, which then applies to the key frame
    // itself.
    if (frame.IsKey())
    {
        FollowKeyFrame(frame);
    }
    if (m_bAwaitsKey)
    {
        return;
    }
    frame.timeMs += m_iOffsetMs;
    frame.IsVideo() ? AddPicture(std::move(frame)) : AddSound(frame);
}

// Closes the fragment before this key frame and fits its time to the file. A first key frame at
// 100000 sets the offset to -100000 and lands at 0. With the latest picture at 1960, one at 102000
// follows on, 40 ms later. One at 500000 is 398040 ms away, so the offset becomes 1960 + 40 -
// 500000 = -498000 and it lands at 2000.
void CMp4Target::FollowKeyFrame(const Container::Frame& key)
{
    const bool isFirst = m_codec == Container::VideoCodec::None;
    if (isFirst && ReadPictureSize(key).width == 0)
    {
        return; // No track can be described by it.
    }
    if (!isFirst && key.codecs.video != m_codec)
    {
        m_bAwaitsKey = true;
        throw Failure{KASMO_ERR_STREAM}; // A track has one codec.
    }
    m_codec = key.codecs.video;
    m_bAwaitsKey = false;

    const int64_t gapMs = key.timeMs + m_iOffsetMs - m_iLatestMs;
    const bool followsOn = !isFirst && gapMs > 0 && gapMs <= kMaxGapMs;
    if (!isFirst)
    {
        // This has to come before the new offset is worked out, since it updates the latest time
        // and the interval used there.
        WriteFragment(followsOn ? std::optional(m_iLatestMs + gapMs) : std::nullopt);
    }
    if (!followsOn)
    {
        m_iOffsetMs = (isFirst ? 0 : m_iLatestMs + m_iIntervalMs) - key.timeMs;
    }
}

void CMp4Target::AddPicture(Container::Frame frame)
{
    // It belongs before a seek, or needs pictures from there.
    if (frame.timeMs <= m_iWrittenMs || frame.timeMs < m_iLatestMs - kDecodingLeadMs)
    {
        return;
    }
    // A fragment is cut only before a picture shown later than all those gathered. With the latest
    // at 400, cutting before one shown at 320 would put the last decoding time at 400, and the one
    // at 320 would be dropped.
    if (m_uPictureBytes > kFragmentBytes && frame.timeMs > m_iLatestMs)
    {
        WriteFragment(std::nullopt);
    }
    m_iLatestMs = std::max(m_iLatestMs, frame.timeMs);
    m_uPictureBytes += frame.data.size();
    m_vPictures.push_back(std::move(frame));
}

void CMp4Target::AddSound(const Container::Frame& frame)
{
    // Tracks are fixed once the header is written, so sound that first appears after that is left
    // out.
    if (!m_pSound && !m_pMuxer)
    {
        m_pSound = CSoundTrack::For(frame);
    }
    if (m_pSound && m_pSound->Codec() == frame.codecs.audio)
    {
        m_pSound->Add(frame, m_vSoundPackets);
    }
}

void CMp4Target::Finish()
{
    Require(m_codec != Container::VideoCodec::None, KASMO_ERR_STREAM);
    if (m_pSound)
    {
        // The encoder's remaining packets have to be there before the last fragment is written.
        m_pSound->Finish(m_vSoundPackets);
    }
    WriteFragment(std::nullopt);
    Check(av_write_trailer(m_pMuxer.get()));
    Deliver(KASMO_OUTPUT_VIDEO);
}

/// `nextMs` is when the picture after the fragment is shown, if that is known.
void CMp4Target::WriteFragment(std::optional<int64_t> nextMs)
{
    if (!m_pMuxer)
    {
        OpenMuxer();
    }
    WritePictures(nextMs);
    for (const auto& packet : std::exchange(m_vSoundPackets, {}))
    {
        WritePacket(*packet, kSoundTrack, {1, m_pSound->SampleRate()});
    }
    // With custom fragments, a null packet is what makes the muxer end the fragment.
    Check(av_write_frame(m_pMuxer.get(), nullptr));
    Deliver(KASMO_OUTPUT_VIDEO);
}

void CMp4Target::OpenMuxer()
{
    AVFormatContext* context = nullptr;
    Check(avformat_alloc_output_context2(&context, nullptr, "mp4", nullptr));
    Container::AvPtr<AVFormatContext> muxer(context);
    auto* buffer = Allocated(static_cast<uint8_t*>(av_malloc(kIoBufferSize)));
    // The I/O context keeps the address of m_vWritten, so this object must stay where it is while
    // the context is in use.
    m_pIo.reset(Allocated(avio_alloc_context(buffer, kIoBufferSize, 1, &m_vWritten, nullptr, Collect, nullptr)));
    muxer->pb = m_pIo.get();
    // The first picture, shown at 0, is decoded at -60000. FFmpeg must not shift the times to make
    // that positive.
    muxer->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    Check(av_opt_set(muxer->priv_data, "movflags", "empty_moov+frag_custom+default_base_moof+negative_cts_offsets", 0));
    Check(av_opt_set(muxer->priv_data, "use_editlist", "0", 0));

    AVStream* video = Allocated(avformat_new_stream(context, nullptr));
    video->time_base = Container::kMilliseconds;
    // The first picture gathered is a key frame, because Write lets nothing through before one.
    DescribeVideo(*video->codecpar, m_vPictures.front());
    if (m_pSound)
    {
        m_pSound->Describe(*Allocated(avformat_new_stream(context, nullptr))->codecpar);
    }
    Check(avformat_write_header(context, nullptr));
    m_pMuxer = std::move(muxer);
    Deliver(KASMO_OUTPUT_HEAD);
}

// Pairs the pictures, in the order they came, with their own times sorted. Pictures shown at 0,
// 120, 40 and 80 get the decoding times 0, 40, 80 and 120, less the lead. With `nextMs` at 160 the
// last one lasts 40 ms; without it, as long as the one before.
void CMp4Target::WritePictures(std::optional<int64_t> nextMs)
{
    const std::vector<Container::Frame> pictures = std::exchange(m_vPictures, {});
    m_uPictureBytes = 0;
    std::vector<int64_t> times(pictures.size());
    std::ranges::transform(pictures, times.begin(), &Container::Frame::timeMs);
    std::ranges::sort(times);

    for (size_t i = 0; i < pictures.size(); ++i)
    {
        // Decoding times have to rise, so two pictures at 40 are decoded at 40 and 41.
        m_iWrittenMs = std::max(times[i], m_iWrittenMs + 1);
        const std::optional<int64_t> untilMs = i + 1 < times.size() ? times[i + 1] : nextMs;
        m_iIntervalMs = untilMs ? std::max<int64_t>(*untilMs - m_iWrittenMs, 1) : m_iIntervalMs;

        const auto packet = Container::MakePacket(pictures[i].data);
        packet->pts = pictures[i].timeMs;
        packet->dts = m_iWrittenMs - kDecodingLeadMs;
        packet->duration = m_iIntervalMs;
        packet->flags = pictures[i].IsKey() ? AV_PKT_FLAG_KEY : 0;
        WritePacket(*packet, kVideoTrack, Container::kMilliseconds);
    }
    m_iLatestMs = std::max(m_iLatestMs, m_iWrittenMs);
}

void CMp4Target::WritePacket(AVPacket& packet, int track, AVRational unit)
{
    packet.stream_index = track;
    // The muxer may have chosen another time unit for the track when it wrote the header.
    av_packet_rescale_ts(&packet, unit, m_pMuxer->streams[track]->time_base);
    Check(av_write_frame(m_pMuxer.get(), &packet));
}

void CMp4Target::Deliver(uint16_t type)
{
    // Without the flush, up to a buffer's worth of bytes would stay in the I/O context.
    avio_flush(m_pIo.get());
    if (Container::Bytes bytes = std::exchange(m_vWritten, {}); !bytes.empty())
    {
        m_fnOutput(MakeOutput(type, bytes));
    }
}

} // namespace Conversion
