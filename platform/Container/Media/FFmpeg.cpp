/*
 * Wraps FFmpeg's C objects in owning pointers and maps the format's codecs to FFmpeg's ids. A
 * failed allocation becomes std::bad_alloc in Own, so callers of the packet and frame makers need
 * no null checks, while MakeDecoder answers null for a codec that the linked FFmpeg cannot decode.
 */
#include "Container/Media/FFmpeg.h"

#include <mutex>
#include <new>

namespace Container
{
namespace
{

template <typename T>
AvPtr<T> Own(T* object)
{
    if (object == nullptr)
    {
        throw std::bad_alloc();
    }
    return AvPtr<T>(object);
}

} // namespace

void AvDeleter::operator()(AVIOContext* io) const
{
    // avio_context_free leaves the buffer alone. It is taken from the context because FFmpeg may
    // have replaced the one first given.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

void AvDeleter::operator()(AVFormatContext* format) const
{
    // An opened input has iformat set, and needs avformat_close_input to shut its demuxer down as
    // well.
    if (format->iformat != nullptr)
    {
        avformat_close_input(&format);
    }
    else
    {
        avformat_free_context(format);
    }
}

void SilenceFFmpeg()
{
    // The level, not a callback of ours: FFmpeg may outlive the library that this code is linked into.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

AvPtr<AVPacket> MakePacket(size_t size)
{
    AvPtr<AVPacket> packet = Own(av_packet_alloc());
    // A size of 0 gives a packet without a buffer, ready to receive data.
    if (size > 0 && av_new_packet(packet.get(), static_cast<int>(size)) < 0)
    {
        throw std::bad_alloc();
    }
    return packet;
}

AvPtr<AVPacket> MakePacket(ByteView data)
{
    AvPtr<AVPacket> packet = MakePacket(data.size());
    std::ranges::copy(data, packet->data);
    return packet;
}

AvPtr<AVFrame> MakeFrame()
{
    return Own(av_frame_alloc());
}

AvPtr<AVCodecContext> MakeDecoder(AVCodecID codec)
{
    SilenceFFmpeg();
    const AVCodec* decoder = avcodec_find_decoder(codec);
    return decoder != nullptr ? Own(avcodec_alloc_context3(decoder)) : nullptr;
}

AVCodecID ToCodecId(VideoCodec codec)
{
    switch (codec)
    {
    case VideoCodec::H264:
        return AV_CODEC_ID_H264;
    case VideoCodec::H265:
        return AV_CODEC_ID_HEVC;
    default:
        return AV_CODEC_ID_NONE;
    }
}

AVCodecID ToCodecId(AudioCodec codec)
{
    switch (codec)
    {
    case AudioCodec::MuLaw:
        return AV_CODEC_ID_PCM_MULAW;
    case AudioCodec::ALaw:
        return AV_CODEC_ID_PCM_ALAW;
    case AudioCodec::Aac:
        return AV_CODEC_ID_AAC;
    default:
        return AV_CODEC_ID_NONE;
    }
}

} // namespace Container
