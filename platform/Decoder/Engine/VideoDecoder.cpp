#include "Decoder/Engine/VideoDecoder.h"

#include <libyuv/convert.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace FRAMIX
{
namespace
{

using Container::AvPtr;
using Container::VideoCodec;

/// More than any codec holds back. A frame that has been awaited for longer gives no picture.
constexpr size_t kMaxAwaited = 64;
/// 8K fits. A damaged or hostile stream must not make us allocate more.
constexpr int64_t kMaxPixels = int64_t{8192} * 8192;
constexpr double kMaxFrameRate = 1000;

AVDiscard ToDiscard(CVideoDecoder::Use use, VideoCodec codec)
{
    if (use == CVideoDecoder::Use::PictureUnlessB)
    {
        return AVDISCARD_BIDIR;
    }
    // In H.265 a "non-reference" frame may still be one for a higher temporal layer.
    return use == CVideoDecoder::Use::Reference && codec == VideoCodec::H264 ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
}

/// A new picture from one of libyuv's conversions of three planes to I420.
template <typename Sample, typename Conversion>
Picture Convert(const AVFrame& frame, const Picture& like, Conversion convert)
{
    const auto plane = [&](int index) { return reinterpret_cast<const Sample*>(frame.data[index]); };
    const auto stride = [&](int index) { return frame.linesize[index] / static_cast<int>(sizeof(Sample)); };
    Picture to = AllocatePicture(frame.width, frame.height, like);
    convert(plane(0), stride(0), plane(1), stride(1), plane(2), stride(2), to.planes[0], to.strides[0], to.planes[1],
            to.strides[1], to.planes[2], to.strides[2], frame.width, frame.height);
    return to;
}

Picture ConvertGray(const AVFrame& frame, const Picture& like)
{
    Picture to = AllocatePicture(frame.width, frame.height, like);
    libyuv::I400ToI420(frame.data[0], frame.linesize[0], to.planes[0], to.strides[0], to.planes[1], to.strides[1],
                       to.planes[2], to.strides[2], frame.width, frame.height);
    return to;
}

/// The usual format is shared, not copied. Nothing for a format that no camera sends.
std::optional<Picture> ToPicture(AvPtr<AVFrame> frame, const CodedFrame& coded)
{
    Picture picture{.width = frame->width,
                    .height = frame->height,
                    .fullRange = frame->color_range == AVCOL_RANGE_JPEG,
                    .bt709 = frame->colorspace == AVCOL_SPC_BT709,
                    .timeMs = coded.timeMs,
                    .watermark = coded.watermark};
    switch (frame->format)
    {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        std::copy_n(frame->data, Picture::kPlaneCount, picture.planes.begin());
        std::copy_n(frame->linesize, Picture::kPlaneCount, picture.strides.begin());
        picture.owner = std::shared_ptr<AVFrame>(std::move(frame));
        return picture;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
        return Convert<uint8_t>(*frame, picture, libyuv::I422ToI420);
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P:
        return Convert<uint8_t>(*frame, picture, libyuv::I444ToI420);
    case AV_PIX_FMT_YUV420P10:
        return Convert<uint16_t>(*frame, picture, libyuv::I010ToI420);
    case AV_PIX_FMT_GRAY8:
        return ConvertGray(*frame, picture);
    default:
        return std::nullopt;
    }
}

/// libavcodec 5's H.265 decoder lets the next frame thread copy the parameter sets as soon as a picture's first slice
/// begins, and replaces those that follow the slice while they may be being copied, which can crash it. A camera may
/// repeat a set there, and a damaged frame may hold one.
bool HasSetAfterSlice(Container::ByteView data, VideoCodec codec)
{
    constexpr std::array<uint8_t, 3> kStartCode = {0, 0, 1};
    constexpr int kFirstSet = 32; // Video, sequence and picture parameters; the types below are slices.
    constexpr int kLastSet = 34;
    if (codec != VideoCodec::H265)
    {
        return false;
    }
    bool isAfterSlice = false;
    for (auto at = std::ranges::search(data, kStartCode).end(); at < data.end();
         at = std::ranges::search(at, data.end(), kStartCode.begin(), kStartCode.end()).end())
    {
        const int type = *at >> 1 & 0x3F;
        if (isAfterSlice && type >= kFirstSet && type <= kLastSet)
        {
            return true;
        }
        isAfterSlice |= type < kFirstSet;
    }
    return false;
}

int DeclaredFrameRate(const AVCodecContext& context)
{
    const double rate = context.framerate.den > 0 ? av_q2d(context.framerate) : 0;
    return rate > 0 && rate < kMaxFrameRate ? static_cast<int>(std::lround(rate)) : 0;
}

} // namespace

void CVideoDecoder::Decode(const CodedFramePtr& frame, Use use, const Sink& sink)
{
    if (m_iThreads > 1 && !m_bNeedsOneThread && HasSetAfterSlice(frame->data, frame->codecs.video))
    {
        Drain(sink);
        m_pContext.reset();
        m_bNeedsOneThread = true; // Such a stream tends to do it at every key frame.
    }
    if (!m_pContext || frame->codecs.video != m_codec)
    {
        Drain(sink);
        if (!Open(frame->codecs.video))
        {
            m_bFailed = true;
            return;
        }
    }

    const AvPtr<AVPacket> packet = Container::MakePacket(frame->data);
    packet->pts = ++m_iLastNumber;
    if (use != Use::Reference)
    {
        m_mapAwaited.emplace(m_iLastNumber, frame);
    }
    if (m_mapAwaited.size() > kMaxAwaited)
    {
        m_mapAwaited.erase(m_mapAwaited.begin());
    }
    m_pContext->skip_frame = ToDiscard(use, m_codec);
    m_bFed = true;
    Send(packet.get(), sink);
}

void CVideoDecoder::Drain(const Sink& sink)
{
    if (m_bFed)
    {
        Send(nullptr, sink);
        Discard();
    }
}

void CVideoDecoder::Discard()
{
    if (std::exchange(m_bFed, false))
    {
        avcodec_flush_buffers(m_pContext.get());
    }
    m_mapAwaited.clear();
}

void CVideoDecoder::Close()
{
    Reopen(m_iThreads);
    m_pool.Release();
}

void CVideoDecoder::Reopen(int threads)
{
    m_pContext.reset();
    m_bFed = false;
    m_mapAwaited.clear();
    m_iThreads = threads;
}

bool CVideoDecoder::TakeFailure()
{
    return std::exchange(m_bFailed, false);
}

bool CVideoDecoder::Open(VideoCodec codec)
{
    m_codec = codec;
    m_pContext = Container::MakeDecoder(Container::ToCodecId(codec));
    if (m_pContext)
    {
        m_pContext->thread_count = m_bNeedsOneThread ? 1 : m_iThreads;
        m_pContext->thread_type = FF_THREAD_FRAME;
        m_pContext->max_pixels = kMaxPixels;
        m_pool.Serve(*m_pContext);
        if (avcodec_open2(m_pContext.get(), nullptr, nullptr) < 0)
        {
            m_pContext.reset();
        }
    }
    return m_pContext != nullptr;
}

void CVideoDecoder::Send(const AVPacket* packet, const Sink& sink)
{
    m_bFailed |= avcodec_send_packet(m_pContext.get(), packet) < 0;
    // With frame threads a damaged frame's error comes in its picture's place, and good pictures may follow it.
    for (size_t errors = 0; errors < kMaxAwaited;)
    {
        AvPtr<AVFrame> decoded = Container::MakeFrame();
        const int result = avcodec_receive_frame(m_pContext.get(), decoded.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
        {
            return;
        }
        if (result < 0)
        {
            m_bFailed = true;
            ++errors;
        }
        else
        {
            Emit(std::move(decoded), sink);
        }
    }
}

void CVideoDecoder::Emit(AvPtr<AVFrame> decoded, const Sink& sink)
{
    const auto awaited = m_mapAwaited.extract(decoded->pts);
    if (!awaited)
    {
        return;
    }
    const CodedFrame& coded = *awaited.mapped();
    const bool isDamaged = (decoded->flags & AV_FRAME_FLAG_CORRUPT) != 0 || decoded->decode_error_flags != 0;
    std::optional<Picture> picture = isDamaged ? std::nullopt : ToPicture(std::move(decoded), coded);
    if (!picture)
    {
        m_bFailed = true;
        return;
    }
    sink({.picture = std::move(*picture),
          .endOffset = coded.endOffset,
          .frameRate = DeclaredFrameRate(*m_pContext),
          .isKey = coded.IsKey()});
}

} // namespace FRAMIX
