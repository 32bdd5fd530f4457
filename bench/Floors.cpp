#include "bench/Floors.h"

#include "Container/Media/Demuxer.h"
#include "Container/Media/FFmpeg.h"
#include "bench/Meters.h"
#include "bench/Scenario.h"

#include <stdexcept>
#include <thread>

namespace Bench
{
namespace
{

using Container::AvPtr;
using Packets = std::vector<AvPtr<AVPacket>>;

/// Answers the CPU time.
double Decode(const Packets& packets, Clock::duration interval)
{
    const AvPtr<AVCodecContext> decoder = Container::MakeDecoder(AV_CODEC_ID_H264);
    const AvPtr<AVFrame> picture = Container::MakeFrame();
    if (!decoder || avcodec_open2(decoder.get(), nullptr, nullptr) < 0)
    {
        throw std::runtime_error("There is no H.264 decoder.");
    }

    const double before = CpuMs();
    Clock::time_point due = Clock::now();
    for (const AvPtr<AVPacket>& packet : packets)
    {
        std::this_thread::sleep_until(due += interval);
        if (avcodec_send_packet(decoder.get(), packet.get()) < 0 ||
            avcodec_receive_frame(decoder.get(), picture.get()) < 0)
        {
            throw std::runtime_error("The clip does not decode frame by frame.");
        }
    }
    return CpuMs() - before;
}

} // namespace

Floors MeasureFloors(const std::string& clipPath)
{
    Container::CDemuxer demuxer;
    if (demuxer.OpenFile(clipPath) != Container::DemuxStatus::Ok)
    {
        throw std::runtime_error("The clip cannot be read.");
    }
    Packets packets;
    int gops = 0;
    while (const std::optional<Container::Frame> frame = demuxer.Read())
    {
        packets.push_back(Container::MakePacket(frame->data));
        gops += frame->IsKey() ? 1 : 0;
    }

    const double seconds = static_cast<double>(packets.size()) / kFrameRate;
    return {.paced = Decode(packets, Clock::duration(std::chrono::seconds(1)) / kFrameRate) / seconds,
            .gop = Decode(packets, {}) / gops};
}

} // namespace Bench
