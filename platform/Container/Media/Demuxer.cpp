/*
 * Turns a file, a byte source or a URL into coded frames through FFmpeg, with times in
 * milliseconds from the first picture. An open picks the first video and the first audio stream
 * that a repacker accepts. Each read then takes packets until one gives a frame, passing over
 * those of other streams and those before a key frame. The status must be Ok for packets to be
 * read: a failed read changes it, and a seek sets it back. A seek leaves the frame it found in a
 * one-frame lookahead, which the next read hands out first.
 */
#include "Container/Media/Demuxer.h"

#include "Container/Media/Repackers.h"
#include "Runtime/File.h"

extern "C" {
#include <libavutil/parseutils.h>
}

#include <cstdio>
#include <utility>

namespace Container
{
namespace
{

// The file protocol is not in the list, so neither a URL nor a playlist behind it can open a local
// file.
constexpr const char* kNetworkProtocols = "http,https,httpproxy,rtmp,rtmps,rtp,srtp,tcp,tls,udp";
constexpr const char* kNoProtocols = "none"; ///< So a playlist can open nothing.
constexpr std::string_view kRtspScheme = "rtsp://";
constexpr std::string_view kRtspsScheme = "rtsps://";
constexpr int kIoBufferSize = 32 << 10;
constexpr int64_t kUsPerMs = 1000;
constexpr int64_t kShortProbeUs = 200'000;
constexpr int64_t kUsualFrameIntervalMs = 40;
constexpr int64_t kFirstSeekMarginMs = 500;
constexpr uint8_t kAudioBits = 16;

/// Three hundred years. A stamp further from 0 is damage, and reckoning with it could overflow.
constexpr int64_t kMaxStampMs = 10'000'000'000'000;

/// What a failed open means, where the library's error does not say it.
struct OpenFailures
{
    DemuxStatus unreadable; ///< Data that the library cannot make sense of.
    DemuxStatus other;
};

DemuxStatus ToStatus(int error, OpenFailures failures)
{
    // Only these errors have a meaning of their own; for the rest the caller says what a failure
    // means for its kind of input.
    switch (error)
    {
    case AVERROR_HTTP_UNAUTHORIZED:
    case AVERROR_HTTP_FORBIDDEN:
        return DemuxStatus::Unauthorized;
    case AVERROR_HTTP_NOT_FOUND:
        return DemuxStatus::NotFound;
    case AVERROR_INVALIDDATA:
        return failures.unreadable;
    default:
        return failures.other;
    }
}

bool IsRtsp(std::string_view url)
{
    return url.starts_with(kRtspScheme) || url.starts_with(kRtspsScheme);
}

int ReadSource(void* source, uint8_t* buffer, int size)
{
    const size_t count = static_cast<ByteSource*>(source)->read({buffer, static_cast<size_t>(size)});
    // FFmpeg wants the end reported as AVERROR_EOF and not as 0. A file source also gives 0 when a
    // read fails, so that too ends the stream.
    return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
}

int64_t SeekSource(void* opaque, int64_t offset, int whence)
{
    const ByteSource& source = *static_cast<ByteSource*>(opaque);
    // FFmpeg asks for the size through the seek callback, and may add AVSEEK_FORCE to `whence`,
    // which changes nothing here. Otherwise only absolute offsets are taken; one equal to the size
    // is valid, and the next read then meets the end.
    if (whence == AVSEEK_SIZE)
    {
        return source.size;
    }
    const bool isValid = (whence & ~AVSEEK_FORCE) == SEEK_SET && offset >= 0 && offset <= source.size;
    return isValid && source.seek(offset) ? offset : AVERROR(EINVAL);
}

ByteSource SourceOf(XRT_File file)
{
    struct Cursor
    {
        XRT_File file;
        int64_t offset = 0;
    };
    // Asked before the file is moved away. Bytes that are added to the file later are not read.
    const int64_t size = file.Size();
    // Shared, so that `read` and `seek` work on one position, and the file stays open as long as
    // either function exists.
    const auto cursor = std::make_shared<Cursor>(Cursor{std::move(file)});
    const auto read = [cursor, size](std::span<uint8_t> buffer) {
        // With a size of 100 and the offset at 90, a buffer of 32 gets 10 bytes, and the next read
        // gets none. SeekSource keeps the offset within the size, so the difference cannot fall
        // below zero and wrap.
        const size_t count = std::min(buffer.size(), static_cast<size_t>(size - cursor->offset));
        if (cursor->file.ReadAt(static_cast<uint64_t>(cursor->offset), buffer.data(), count) != 0)
        {
            return size_t{0};
        }
        cursor->offset += static_cast<int64_t>(count);
        return count;
    };
    const auto seek = [cursor](int64_t offset) {
        cursor->offset = offset;
        return true;
    };
    return {read, seek, size};
}

/// Frees the options that FFmpeg has not taken.
class COptions
{
public:
    COptions() = default;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;
    ~COptions() { av_dict_free(&m_pOptions); }

    void Set(const char* name, const std::string& value) { av_dict_set(&m_pOptions, name, value.c_str(), 0); }
    AVDictionary** Get() { return &m_pOptions; }

private:
    AVDictionary* m_pOptions = nullptr;
};

} // namespace

class CDemuxer::CImpl
{
public:
    DemuxStatus OpenSource(ByteSource source)
    {
        // Stored first, because the I/O context keeps the address of this member and reads through
        // it until it is closed.
        m_source = std::move(source);
        // Must come from av_malloc, since the library may free the buffer and put another in its
        // place.
        auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
        // Without a seek function FFmpeg treats the input as one that can only be read forward.
        m_pIo.reset(avio_alloc_context(buffer, kIoBufferSize, 0, &m_source, ReadSource, nullptr,
                                       m_source.seek ? SeekSource : nullptr));
        if (buffer == nullptr || !m_pIo)
        {
            throw std::bad_alloc();
        }
        COptions options;
        options.Set("protocol_whitelist", kNoProtocols);
        return m_status = Open("", options, {.unreadable = DemuxStatus::NoVideo, .other = DemuxStatus::NoVideo});
    }

    DemuxStatus OpenUrl(const std::string& url, NetworkOptions network)
    {
        m_fnInterrupted = std::move(network.interrupted);
        m_status = OpenNetwork(url, network, RtpTransport::TcpFirst);
        // The library goes on over UDP only after the answer that names a transport as missing; some cameras refuse
        // TCP with another.
        if (m_status == DemuxStatus::Unreachable && url.starts_with(kRtspScheme) && IsInterrupted(this) == 0)
        {
            // An interrupted first attempt ends as Unreachable too, which is why the condition
            // asks again whether the caller has given up.
            m_status = OpenNetwork(url, network, RtpTransport::Udp);
        }
        return m_status;
    }

    std::optional<Frame> Read()
    {
        if (m_lookahead)
        {
            return std::exchange(m_lookahead, std::nullopt);
        }
        // Packets that give no frame are passed over, as are times before the first picture: with
        // the origin at 5000 ms, audio stamped 4960 would be at -40. An error changes the status,
        // which ends the loop.
        while (m_status == DemuxStatus::Ok)
        {
            av_packet_unref(m_pPacket.get());
            if (const int error = av_read_frame(m_pFormat.get(), m_pPacket.get()); error < 0)
            {
                m_status = error == AVERROR_EOF ? DemuxStatus::End : DemuxStatus::Unreachable;
            }
            else if (auto frame = ToFrame(*m_pPacket); frame && frame->timeMs >= 0 && !frame->data.empty())
            {
                return frame;
            }
        }
        return std::nullopt;
    }

    /// Containers without an index land anywhere near the time, so aim earlier until the key frame is early enough.
    bool Seek(int64_t timeMs)
    {
        const bool canSeek = m_video && m_source.seek && (m_pFormat->iformat->flags & AVFMT_NOTIMESTAMPS) == 0;
        // Container times count from the first picture, so when its time is not yet known, one
        // frame is read to learn it.
        if (!canSeek || (!m_originMs && !Read()))
        {
            return false;
        }
        timeMs = std::max<int64_t>(timeMs, 0);
        // For a time of 1000 the margins are 0, 500 and 1500; the next, 3500, is over the limit of
        // 3000. Whatever the time, the last margin is greater than it, so the last try aims before
        // the first picture.
        for (int64_t margin = 0; margin <= 2 * (timeMs + kFirstSeekMarginMs); margin = 2 * margin + kFirstSeekMarginMs)
        {
            const int64_t target = av_rescale_q(*m_originMs + timeMs - margin, kMilliseconds, m_pVideo->time_base);
            if (av_seek_frame(m_pFormat.get(), m_pVideo->index, target, AVSEEK_FLAG_BACKWARD) < 0)
            {
                continue;
            }
            // An earlier end would otherwise stop the read below at once.
            m_status = DemuxStatus::Ok;
            m_bAwaitsKey = true;
            // Emptied before the read, which would otherwise hand back the frame of an earlier
            // seek.
            m_lookahead.reset();
            m_lookahead = Read();
            // Audio is held back until a key frame, so this frame is a key frame. With key frames
            // at 0 and 2000, a seek to 1500 that lands on 2000 is tried again from further back.
            if (m_lookahead && m_lookahead->timeMs <= timeMs)
            {
                return true;
            }
        }
        return false;
    }

    Head GetHead() const
    {
        // The system format keeps its default here; CDemuxer::SystemFormat tells the container's
        // own.
        Head head{.codecs = GetCodecs()};
        if (m_audio)
        {
            head.audioChannels = static_cast<uint8_t>(m_pAudio->codecpar->ch_layout.nb_channels);
            head.audioBits = kAudioBits;
            head.audioSampleRate = static_cast<uint32_t>(m_pAudio->codecpar->sample_rate);
        }
        return head;
    }

    int64_t FrameIntervalMs() const
    {
        const AVRational rate = m_video ? av_guess_frame_rate(m_pFormat.get(), m_pVideo, nullptr) : AVRational{};
        // A rate of 25/1 gives 40 ms. One so high that the interval rounds to 0, such as 5000/1,
        // is treated like an unknown rate and gets the usual interval.
        const int64_t interval = rate.num > 0 && rate.den > 0 ? av_rescale_q(1, av_inv_q(rate), kMilliseconds) : 0;
        return interval > 0 ? interval : kUsualFrameIntervalMs;
    }

    DemuxStatus Status() const { return m_status; }

    /// Null unless the open has succeeded.
    const AVFormatContext* Format() const { return m_video ? m_pFormat.get() : nullptr; }
    const AVStream* Video() const { return m_pVideo; }

private:
    enum class RtpTransport
    {
        TcpFirst,
        Udp,
    };

    DemuxStatus OpenNetwork(const std::string& url, const NetworkOptions& network, RtpTransport transport)
    {
        // Options that the opened format or protocol does not know are left over in the
        // dictionary, so the RTSP ones can be set for every URL.
        COptions options;
        options.Set("protocol_whitelist", kNetworkProtocols);
        if (transport == RtpTransport::Udp)
        {
            options.Set("rtsp_transport", "udp");
        }
        else
        {
            options.Set("rtsp_flags", "prefer_tcp");
        }
        options.Set("allowed_media_types", "video+audio");
        // Lets a UDP stream go on after its receive buffer has overflowed, at the price of the
        // lost data.
        options.Set("overrun_nonfatal", "1");
        // A lowest port of 0 leaves the choice of ports to the library.
        if (network.minUdpPort != 0)
        {
            options.Set("min_port", std::to_string(network.minUdpPort));
            options.Set("max_port", std::to_string(network.maxUdpPort));
        }
        // An RTSP server's answers come before any media, so answers that the library cannot read, or none at all
        // from a server that hangs up, are a failed connection and not a stream without video.
        const DemuxStatus unreadable = IsRtsp(url) ? DemuxStatus::Unreachable : DemuxStatus::NoVideo;
        return Open(url, options, {.unreadable = unreadable, .other = DemuxStatus::Unreachable});
    }

    // FFmpeg calls this while it blocks, in an open as well as in a read, and gives up when it
    // returns 1. Without a function from the caller nothing is ever interrupted.
    static int IsInterrupted(void* self)
    {
        const auto& interrupted = static_cast<CImpl*>(self)->m_fnInterrupted;
        return interrupted && interrupted() ? 1 : 0;
    }

    DemuxStatus Open(const std::string& url, COptions& options, OpenFailures failures)
    {
        SilenceFFmpeg();
        AVFormatContext* format = avformat_alloc_context();
        if (format == nullptr)
        {
            throw std::bad_alloc();
        }
        // Null for a URL, and the library then makes the connection itself. A context that is
        // given here stays ours to free.
        format->pb = m_pIo.get();
        format->interrupt_callback = {IsInterrupted, this};
        if (const int error = avformat_open_input(&format, url.c_str(), nullptr, options.Get()); error < 0)
        {
            return ToStatus(error, failures);
        }
        // Taken over only now, because a failed avformat_open_input has already freed the context.
        m_pFormat.reset(format);

        // A probe holds a stream's first picture back, so a stream gets one only when nothing else names its codecs.
        if (!m_source.seek)
        {
            if (ChooseStreams())
            {
                return DemuxStatus::Ok;
            }
            // Where a probe is needed after all, it is kept to 200 ms of stream, and no frames are
            // gathered to measure the frame rate.
            format->max_analyze_duration = kShortProbeUs;
            format->fps_probe_size = 0;
        }
        else if (format->iformat == av_find_input_format("mp4") && ChooseStreams() && HasWholeIndex())
        {
            return DemuxStatus::Ok; // The probe decodes several frames, which every start and seek would wait for.
        }
        // The result is left aside: even a probe that fails may have named the codecs, and
        // ChooseStreams finds that out.
        avformat_find_stream_info(format, nullptr);
        return ChooseStreams() ? DemuxStatus::Ok : DemuxStatus::NoVideo;
    }

    /// Whether the container's own tables have told all that a probe would.
    bool HasWholeIndex() const
    {
        // Reads the chosen video stream, so Open may ask only after ChooseStreams has succeeded.
        return m_pFormat->duration > 0 && m_pVideo->nb_frames > 0 && m_pVideo->r_frame_rate.num > 0;
    }

    bool ChooseStreams()
    {
        // May run twice, before and after a probe. What the first run found is kept, and the
        // second only fills the gaps. A stream that no repacker accepts is passed over for the
        // next one, and a lack of audio is no failure.
        for (AVStream* stream : std::span(m_pFormat->streams, m_pFormat->nb_streams))
        {
            if (!m_video)
            {
                m_video = CVideoRepacker::For(*stream->codecpar);
                m_pVideo = m_video ? stream : nullptr;
            }
            if (!m_audio)
            {
                m_audio = CAudioRepacker::For(*stream->codecpar);
                m_pAudio = m_audio ? stream : nullptr;
            }
        }
        return m_video.has_value();
    }

    Codecs GetCodecs() const
    {
        return {m_video ? m_video->Codec() : VideoCodec::None, m_audio ? m_audio->Codec() : AudioCodec::None};
    }

    std::optional<Frame> ToFrame(AVPacket& packet)
    {
        if (packet.stream_index == m_pVideo->index)
        {
            return ToVideoFrame(packet);
        }
        // Audio waits for the key frame, so that output begins with a picture, and for the origin,
        // from which its times are counted.
        if (m_audio && packet.stream_index == m_pAudio->index && !m_bAwaitsKey && m_originMs)
        {
            const auto stamp = StampOf(packet);
            // Audio without a usable stamp takes the time of the latest picture.
            const int64_t timeMs = stamp ? *stamp - *m_originMs : m_iLastVideoMs;
            return Frame{{FrameKind::Audio, timeMs, 0, GetCodecs()}, m_audio->Repack(packet)};
        }
        return std::nullopt;
    }

    std::optional<Frame> ToVideoFrame(AVPacket& packet)
    {
        const bool isKey = (packet.flags & AV_PKT_FLAG_KEY) != 0;
        const auto stamp = StampOf(packet);
        Bytes data = m_video->Repack(packet); // Also of a frame that is left out: it may bring parameter sets.
        m_bAwaitsKey = m_bAwaitsKey && !isKey;
        if (m_bAwaitsKey)
        {
            return std::nullopt;
        }
        // A frame without a stamp follows the one before it. A stream's first packet often has none, and is at 0.
        const bool isFirst = !m_originMs;
        // Set once and kept through every seek, so that all times stay on one scale.
        m_originMs = m_originMs.value_or(stamp.value_or(0));
        // With the origin at 5000, a stamp of 5040 gives 40; a frame without a stamp after it, at
        // 25 frames a second, gives 80.
        m_iLastVideoMs = stamp ? *stamp - *m_originMs : isFirst ? 0 : m_iLastVideoMs + FrameIntervalMs();
        return Frame{{isKey ? FrameKind::Key : FrameKind::Predicted, m_iLastVideoMs, 0, GetCodecs()}, std::move(data)};
    }

    std::optional<int64_t> StampOf(const AVPacket& packet) const
    {
        const AVRational unit = m_pFormat->streams[packet.stream_index]->time_base;
        // The decoding time stands in where the time of showing is missing.
        const int64_t stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        if (stamp == AV_NOPTS_VALUE)
        {
            return std::nullopt;
        }
        const int64_t timeMs = av_rescale_q(stamp, unit, kMilliseconds);
        // A stamp out of range counts as none, so the frame is kept and gets its time from the
        // frames before it.
        return timeMs > -kMaxStampMs && timeMs < kMaxStampMs ? std::optional(timeMs) : std::nullopt;
    }

    // The format uses the members before it while it closes.
    ByteSource m_source;
    std::function<bool()> m_fnInterrupted;
    AvPtr<AVIOContext> m_pIo;
    AvPtr<AVFormatContext> m_pFormat;

    AVStream* m_pVideo = nullptr;
    AVStream* m_pAudio = nullptr;
    std::optional<CVideoRepacker> m_video;
    std::optional<CAudioRepacker> m_audio;

    AvPtr<AVPacket> m_pPacket = MakePacket();
    // Anything but Ok will do: a read before an open then returns nothing and never touches the
    // missing format.
    DemuxStatus m_status = DemuxStatus::NotFound;
    bool m_bAwaitsKey = true;
    std::optional<Frame> m_lookahead;
    std::optional<int64_t> m_originMs; ///< The container's time of the first picture.
    int64_t m_iLastVideoMs = 0;
};

CDemuxer::CDemuxer() : m_pImpl(std::make_unique<CImpl>()) {}

CDemuxer::~CDemuxer() = default;

DemuxStatus CDemuxer::OpenFile(const std::string& path)
{
    XRT_File file;
    // Whatever the reason that the file cannot be opened, the answer is NotFound.
    return file.OpenForReading(path) == 0 ? OpenSource(SourceOf(std::move(file))) : DemuxStatus::NotFound;
}

DemuxStatus CDemuxer::OpenSource(ByteSource source)
{
    return m_pImpl->OpenSource(std::move(source));
}

DemuxStatus CDemuxer::OpenUrl(const std::string& url, NetworkOptions options)
{
    return m_pImpl->OpenUrl(url, std::move(options));
}

std::optional<Frame> CDemuxer::Read()
{
    return m_pImpl->Read();
}

DemuxStatus CDemuxer::Status() const
{
    return m_pImpl->Status();
}

bool CDemuxer::Seek(int64_t timeMs)
{
    // The cap keeps the sums and doubled margins of the search far from overflow; negative times
    // are raised to 0 further in.
    return m_pImpl->Seek(std::min(timeMs, kMaxStampMs));
}

Head CDemuxer::GetHead() const
{
    return m_pImpl->GetHead();
}

uint16_t CDemuxer::SystemFormat() const
{
    const std::string_view name = m_pImpl->Format() != nullptr ? m_pImpl->Format()->iformat->name : "";
    // These are FFmpeg's own names for the two formats. Any other container gives 0, and so does a
    // demuxer whose open has not succeeded.
    return name == "mpegts" ? kSystemTransportStream : name == "mpeg" ? kSystemProgramStream : 0;
}

std::optional<int64_t> CDemuxer::DurationMs() const
{
    const AVFormatContext* format = m_pImpl->Format();
    // The video stream's own length goes first, since the container's covers its other streams too
    // and can be longer.
    if (format != nullptr && m_pImpl->Video()->duration > 0)
    {
        return av_rescale_q(m_pImpl->Video()->duration, m_pImpl->Video()->time_base, kMilliseconds);
    }
    // FFmpeg gives the container's duration in microseconds, whatever the time bases of its
    // streams.
    return format != nullptr && format->duration > 0 ? std::optional(format->duration / kUsPerMs) : std::nullopt;
}

std::optional<int64_t> CDemuxer::CreationTimeMs() const
{
    const AVFormatContext* format = m_pImpl->Format();
    const AVDictionaryEntry* tag = format ? av_dict_get(format->metadata, "creation_time", nullptr, 0) : nullptr;
    int64_t timeUs = 0;
    // The last argument asks for a date and not a duration, and the result is in microseconds
    // since 1970. A time of 0 or earlier counts as not set.
    if (tag == nullptr || av_parse_time(&timeUs, tag->value, 0) < 0 || timeUs <= 0)
    {
        return std::nullopt;
    }
    return timeUs / kUsPerMs;
}

int64_t CDemuxer::FrameIntervalMs() const
{
    return m_pImpl->FrameIntervalMs();
}

} // namespace Container
