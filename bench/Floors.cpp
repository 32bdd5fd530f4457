/*
 * Measures what libavcodec alone needs for the clip, as the yardstick for the player's times. Read
 * demuxes the whole clip into memory first, so that no timed part waits for the file.
 * MeasureFloors then decodes it packet by packet on one thread and answers CPU time, while
 * CClipDecoder keeps one opened decoder and answers wall time. MeasureThreadedDecodes makes one
 * such object for each count in kFrameThreads.
 */
#include "bench/Floors.h"

#include "Container/Media/Demuxer.h"
#include "Container/Media/FFmpeg.h"

#include <span>
#include <stdexcept>
#include <thread>

namespace Bench
{
namespace
{

using Container::AvPtr;
using Packets = std::vector<AvPtr<AVPacket>>;

struct Recording
{
    Packets packets;
    int gops = 0;
};

Recording Read(const std::string& clipPath)
{
    Container::CDemuxer demuxer;
    if (demuxer.OpenFile(clipPath) != Container::DemuxStatus::Ok)
    {
        throw std::runtime_error("The clip cannot be read.");
    }
    Recording recording;
    while (const std::optional<Container::Frame> frame = demuxer.Read())
    {
        recording.packets.push_back(Container::MakePacket(frame->data));
        recording.gops += frame->IsKey() ? 1 : 0;
    }
    return recording;
}

/// On frame threads, as the library's decoder is opened.
AvPtr<AVCodecContext> OpenDecoder(int threads)
{
    AvPtr<AVCodecContext> decoder = Container::MakeDecoder(AV_CODEC_ID_H264);
    if (!decoder)
    {
        throw std::runtime_error("There is no H.264 decoder.");
    }
    // Both thread settings must be in place before avcodec_open2, which sets up the threads from
    // them.
    decoder->thread_count = threads;
    decoder->thread_type = FF_THREAD_FRAME;
    if (avcodec_open2(decoder.get(), nullptr, nullptr) < 0)
    {
        throw std::runtime_error("The H.264 decoder does not open.");
    }
    return decoder;
}

/// Answers the CPU time.
double DecodePaced(const Packets& packets, Clock::duration interval)
{
    const AvPtr<AVCodecContext> decoder = OpenDecoder(1);
    const AvPtr<AVFrame> picture = Container::MakeFrame();
    const double before = CpuMs();
    // The schedule runs from here and moves on by whole intervals, so a slow decode does not shift
    // the later packets. With a zero interval the due time has already passed, and the loop runs
    // at full speed.
    Clock::time_point due = Clock::now();
    for (const AvPtr<AVPacket>& packet : packets)
    {
        std::this_thread::sleep_until(due += interval);
        // Each packet must give its picture at once: a decoder that still asks for input answers a
        // negative code, and this throws.
        if (avcodec_send_packet(decoder.get(), packet.get()) < 0 ||
            avcodec_receive_frame(decoder.get(), picture.get()) < 0)
        {
            throw std::runtime_error("The clip does not decode frame by frame.");
        }
    }
    return CpuMs() - before;
}

/// Decodes the frames at full speed and drains the decoder, as the library's decoder does at the end of a part of a
/// GOP; it is flushed after, as for a seek.
void DecodeFrames(AVCodecContext& decoder, std::span<const AvPtr<AVPacket>> packets)
{
    const AvPtr<AVFrame> picture = Container::MakeFrame();
    size_t decoded = 0;
    const auto receive = [&] {
        while (avcodec_receive_frame(&decoder, picture.get()) == 0)
        {
            ++decoded;
        }
    };
    for (const AvPtr<AVPacket>& packet : packets)
    {
        if (avcodec_send_packet(&decoder, packet.get()) < 0)
        {
            throw std::runtime_error("The clip does not decode.");
        }
        receive();
    }
    // A null packet starts the drain, which brings out the frames that the frame threads still
    // hold. After it the decoder takes no packet until avcodec_flush_buffers has run.
    avcodec_send_packet(&decoder, nullptr);
    receive();
    avcodec_flush_buffers(&decoder);
    if (decoded != packets.size())
    {
        throw std::runtime_error("The clip does not decode whole.");
    }
}

/// From the key frame before the second's first frame to that frame.
std::span<const AvPtr<AVPacket>> SeeksFrames(const Packets& packets, const Clip& clip, int second)
{
    const size_t target = static_cast<size_t>(second) * kFrameRate;
    // Rounds down to the GOP's first frame, given that a key frame comes every clip.gop packets
    // from the first. With a GOP of 50 and 25 frames a second, second 5 is frame 125: the key is
    // 100, and the span holds the 26 frames 100 to 125.
    const size_t key = target / clip.gop * clip.gop;
    return std::span(packets).subspan(key, target - key + 1);
}

} // namespace

Floors MeasureFloors(const std::string& clipPath)
{
    const Recording recording = Read(clipPath);
    const Packets& packets = recording.packets;
    const double seconds = static_cast<double>(packets.size()) / kFrameRate;
    // Both are shares of a run over the whole clip. For 250 frames at 25 a second in 5 GOPs, 80 ms
    // of CPU time give 8 ms for F, or 16 ms for G.
    return {.paced = DecodePaced(packets, Clock::duration(std::chrono::seconds(1)) / kFrameRate) / seconds,
            .gop = DecodePaced(packets, {}) / recording.gops};
}

// Keeps a reference to the clip, which must outlive this object. The decoder is opened here, so
// that opening it falls outside the timed calls.
CClipDecoder::CClipDecoder(const std::string& clipPath, const Clip& clip, int threads)
    : m_clip(clip), m_pDecoder(OpenDecoder(threads))
{
    Recording recording = Read(clipPath);
    m_packets = std::move(recording.packets);
    m_iGops = recording.gops;
}

// Const for the caller, yet it drives the object's one codec, so two decodes must not overlap.
Clock::duration CClipDecoder::DecodeSeek(int second) const
{
    const Clock::time_point begin = Clock::now();
    DecodeFrames(*m_pDecoder, SeeksFrames(m_packets, m_clip, second));
    return Clock::now() - begin;
}

Clock::duration CClipDecoder::DecodeWhole() const
{
    const Clock::time_point begin = Clock::now();
    DecodeFrames(*m_pDecoder, m_packets);
    return Clock::now() - begin;
}

ThreadedDecodes MeasureThreadedDecodes(const std::string& clipPath, const Clip& clip, int seeks)
{
    ThreadedDecodes decodes;
    for (size_t count = 0; count < kFrameThreads.size(); ++count)
    {
        const CClipDecoder decoder(clipPath, clip, kFrameThreads[count]);
        const auto decodeSeeks = [&](CTimes& times, Clock::duration pause) {
            for (const int second : SeekSeconds(clip, seeks))
            {
                std::this_thread::sleep_for(pause);
                times.Add(decoder.DecodeSeek(second));
            }
        };
        decodeSeeks(decodes.seeks[count], {});
        decodeSeeks(decodes.spacedSeeks[count], kPauseBetweenSeeks);
        const double cpuBefore = CpuMs();
        decodes.gop[count] = ToMs(decoder.DecodeWhole()) / decoder.Gops();
        decodes.gopCpu[count] = (CpuMs() - cpuBefore) / decoder.Gops();
    }
    return decodes;
}

} // namespace Bench
