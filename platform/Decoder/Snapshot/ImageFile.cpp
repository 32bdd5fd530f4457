/*
 * Turns a picture into a JPEG or BMP file. The save type picks a codec, a pixel layout and an
 * extension; the picture is drawn to a canvas in memory, converted to that layout, encoded to one
 * packet and written. Encoding comes before the file is created, so a picture that cannot be
 * encoded leaves nothing on disk.
 */
#include "Decoder/Snapshot/ImageFile.h"

#include "Container/Media/FFmpeg.h"
#include "Decoder/Codes.h"
#include "Decoder/Render/Painter.h"
#include "Runtime/File.h"
#include "quorvid/effect_types.h"

#include <libyuv/convert_from_argb.h>

#include <cerrno>

namespace FRAMIX
{
namespace
{

using Container::AvPtr;

/// From 2, the finest, to 31.
constexpr int kJpegQuantiser = 2;

// The pixel layout must be one that the codec accepts and that ToFrame can fill; it treats a
// layout other than BGR24 as planar 4:2:0.
struct ImageFormat
{
    AVCodecID codec;
    AVPixelFormat pixels;
    const char* extension;
};

constexpr ImageFormat kJpeg = {AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, ".jpg"};
constexpr ImageFormat kBmp = {AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24, ".bmp"};

// The D3D types give the same files as their plain counterparts. Null stands for an unknown type,
// which SaveImage answers as a wrong parameter.
const ImageFormat* FormatOf(int saveType)
{
    switch (saveType)
    {
    case QV_SNAP_JPEG:
    case QV_SNAP_D3D_JPEG:
        return &kJpeg;
    case QV_SNAP_BMP:
    case QV_SNAP_D3D_BMP:
        return &kBmp;
    default:
        return nullptr;
    }
}

/// By way of the pixels that a window would show, since JPEG knows only one of the ways to code colour.
AvPtr<AVFrame> ToFrame(const Picture& picture, AVPixelFormat pixels)
{
    AvPtr<AVFrame> frame = Container::MakeFrame();
    frame->format = pixels;
    frame->width = picture.width;
    frame->height = picture.height;
    // FFmpeg takes the quality in lambda units, 118 to a quantiser step, so 2 becomes 236. It
    // counts only together with the QSCALE flag that Encode sets.
    frame->quality = kJpegQuantiser * FF_QP2LAMBDA;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
    {
        return nullptr;
    }

    const int stride = picture.width * Canvas::kBytesPerPixel;
    std::vector<uint8_t> shown(static_cast<size_t>(stride) * picture.height);
    ConvertToCanvas(picture, {shown.data(), picture.width, picture.height, stride});
    if (pixels == AV_PIX_FMT_BGR24)
    {
        // The frame's rows may be padded for alignment, so its own line size is passed along with
        // the canvas's stride.
        libyuv::ARGBToRGB24(shown.data(), stride, frame->data[0], frame->linesize[0], picture.width, picture.height);
    }
    else
    {
        // J420 is the full-range form of 4:2:0, which is what YUVJ420P declares; a limited-range
        // conversion would look washed out.
        libyuv::ARGBToJ420(shown.data(), stride, frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                           frame->data[2], frame->linesize[2], picture.width, picture.height);
    }
    return frame;
}

/// Null when it fails.
AvPtr<AVPacket> Encode(const Picture& picture, const ImageFormat& format)
{
    const AvPtr<AVFrame> frame = ToFrame(picture, format.pixels);
    const AVCodec* codec = avcodec_find_encoder(format.codec);
    const AvPtr<AVCodecContext> encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!frame || !encoder)
    {
        return nullptr;
    }
    encoder->width = picture.width;
    encoder->height = picture.height;
    encoder->pix_fmt = format.pixels;
    encoder->time_base = Container::kMilliseconds;
    encoder->flags |= AV_CODEC_FLAG_QSCALE;

    AvPtr<AVPacket> image = Container::MakePacket();
    // An image stands alone, so one frame in and one packet out are enough. An encoder that had no
    // packet ready at once would count as failed.
    const bool encoded = avcodec_open2(encoder.get(), codec, nullptr) == 0 &&
                         avcodec_send_frame(encoder.get(), frame.get()) == 0 &&
                         avcodec_receive_packet(encoder.get(), image.get()) == 0;
    return encoded ? std::move(image) : nullptr;
}

} // namespace

int SaveImage(const Picture& picture, int saveType, const std::string& stem, std::string& path)
{
    const ImageFormat* format = FormatOf(saveType);
    const AvPtr<AVPacket> image = format ? Encode(picture, *format) : nullptr;
    if (!image)
    {
        return format ? kErrorResource : kErrorParameter;
    }

    XRT_File file;
    std::string name = stem + format->extension;
    // Creating the file is itself the test for a free name, so two savers cannot settle on the
    // same one. If "a.jpg" and "a_2.jpg" exist, "a_3.jpg" is made. Another error than EEXIST ends
    // the loop with the file not open.
    for (int number = 2; file.CreateNew(name) == EEXIST; ++number)
    {
        name = stem + "_" + std::to_string(number) + format->extension;
    }
    if (!file.IsOpen())
    {
        return kErrorWriteFile;
    }
    // Closing counts as part of writing, since some errors show up only then.
    if (file.Write(image->data, image->size) != 0 || file.Close() != 0)
    {
        // The failure answered is the write's; a part that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(name));
        return kErrorWriteFile;
    }
    // Set at the very end, so that a failure leaves the caller's string alone.
    path = name;
    return 0;
}

} // namespace FRAMIX
