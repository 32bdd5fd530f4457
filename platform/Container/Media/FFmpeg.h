#pragma once

#include "Container/Frame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>

/// What all users of FFmpeg share: owners for its objects, and its names for our codecs.
namespace Container
{

struct AvDeleter
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
    void operator()(AVBSFContext* filter) const { av_bsf_free(&filter); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }

    /// For a context of avio_alloc_context, with its buffer.
    void operator()(AVIOContext* io) const;

    /// For inputs and outputs alike. A custom AVIOContext stays its owner's.
    void operator()(AVFormatContext* format) const;
};

template <typename T>
using AvPtr = std::unique_ptr<T, AvDeleter>;

constexpr AVRational kMilliseconds = {1, 1000};

/// Keeps FFmpeg's messages off stderr. Call it before any other use of FFmpeg; the helpers here do.
void SilenceFFmpeg();

// These throw std::bad_alloc, and never answer null.
AvPtr<AVPacket> MakePacket(size_t size = 0);
AvPtr<AVPacket> MakePacket(ByteView data);
AvPtr<AVFrame> MakeFrame();

/// A context for the decoder of `codec`, to be set up and then opened with avcodec_open2. Null when there is none.
AvPtr<AVCodecContext> MakeDecoder(AVCodecID codec);

AVCodecID ToCodecId(VideoCodec codec);
AVCodecID ToCodecId(AudioCodec codec);

} // namespace Container
