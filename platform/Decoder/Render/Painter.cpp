/*
 * Turns an I420 picture into a canvas's pixels. CPainter::Paint crops by moving the plane
 * pointers, scales the part to the window's size as it is before turning, changes the colours in
 * place, turns, and converts to four-byte pixels last. Scaling and turning write into two buffers
 * that the painter keeps between calls, so the given picture's pixels are only read. The crop
 * still shares those pixels, which is why a colour change must come after the copy into the first
 * buffer.
 */
#include "Decoder/Render/Painter.h"

#include <libyuv/convert_argb.h>
#include <libyuv/rotate.h>
#include <libyuv/scale.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FRAMIX
{
namespace
{

constexpr int kNeutral = QV_COLOR_NEUTRAL;
constexpr int kLevels = 256;
constexpr int kMiddleLevel = 128;
// Factors carry 12 fractional bits, so 1.0 is 4096.
constexpr int kFixedPointBits = 12;

uint8_t ToLevel(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, kLevels - 1));
}

/// Gives `buffer` the size and the colours for its next picture.
Picture& Prepare(Picture& buffer, Size size, const Picture& like)
{
    if (size != Size{buffer.width, buffer.height})
    {
        buffer = AllocatePicture(size.width, size.height, {});
    }
    // Set on each call, since a buffer that is used again may have held a picture with other
    // colours.
    buffer.fullRange = like.fullRange;
    buffer.bt709 = like.bt709;
    return buffer;
}

void Scale(const Picture& from, Picture& to)
{
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        libyuv::ScalePlane(from.planes[plane], from.strides[plane], from.PlaneWidth(plane), from.PlaneHeight(plane),
                           to.planes[plane], to.strides[plane], to.PlaneWidth(plane), to.PlaneHeight(plane),
                           libyuv::kFilterBox);
    }
}

void Turn(const Picture& from, Picture& to, int rotation)
{
    // Indexed by the rotation code itself, so QV_ROTATE_NONE must not come here; Paint tests for
    // it first.
    constexpr std::array kModes = {libyuv::kRotate90, libyuv::kRotate180, libyuv::kRotate270};
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        // The size is that of the source; for a quarter turn the target must have its sides
        // swapped.
        libyuv::RotatePlane(from.planes[plane], from.strides[plane], to.planes[plane], to.strides[plane],
                            from.PlaneWidth(plane), from.PlaneHeight(plane), kModes[rotation]);
    }
}

// Counts whole strides, padding included. So it suits a buffer of our own but not a crop, whose
// strides also span pixels outside the part.
size_t PlaneBytes(const Picture& picture, int plane)
{
    return static_cast<size_t>(picture.strides[plane]) * picture.PlaneHeight(plane);
}

/// Contrast stretches the levels about the middle one, and brightness shifts them by up to half their range.
void AdjustLuma(Picture& picture, const Color& color)
{
    const int shift = (color.brightness - kNeutral) * kMiddleLevel / kNeutral;
    std::array<uint8_t, kLevels> table{};
    for (int level = 0; level < kLevels; ++level)
    {
        // At twice the neutral contrast and neutral brightness, level 100 becomes (100 - 128) * 2
        // + 128 = 72, while 200 would become 272 and is held at 255.
        table[level] = ToLevel((level - kMiddleLevel) * color.contrast / kNeutral + kMiddleLevel + shift);
    }
    uint8_t* const luma = picture.planes[Picture::kY];
    std::transform(luma, luma + PlaneBytes(picture, Picture::kY), luma, [&](uint8_t level) { return table[level]; });
}

/// Saturation stretches the colour plane, and hue turns it by up to half a circle either way.
void AdjustChroma(Picture& picture, const Color& color)
{
    const double angle = std::numbers::pi * (color.hue - kNeutral) / kNeutral;
    // Neutral saturation gives 4096, and 0 turns both planes to 128, which is grey.
    const double gain = static_cast<double>(color.saturation << kFixedPointBits) / kNeutral;
    const auto cosine = static_cast<int>(std::lround(gain * std::cos(angle)));
    const auto sine = static_cast<int>(std::lround(gain * std::sin(angle)));

    uint8_t* const blues = picture.planes[Picture::kU];
    uint8_t* const reds = picture.planes[Picture::kV];
    for (size_t at = 0, count = PlaneBytes(picture, Picture::kU); at < count; ++at)
    {
        // Both old values are read before either is written, since each new one needs both.
        const int blue = blues[at] - kMiddleLevel;
        const int red = reds[at] - kMiddleLevel;
        blues[at] = ToLevel(((blue * cosine - red * sine) >> kFixedPointBits) + kMiddleLevel);
        reds[at] = ToLevel(((blue * sine + red * cosine) >> kFixedPointBits) + kMiddleLevel);
    }
}

/// The first pixel, which is even, and the count of those that lie between two fractions of `length`.
std::pair<int, int> ToPixels(float from, float to, int length)
{
    // Starts on an even pixel because a chroma sample covers two. With length 6, the fractions 0.5
    // to 1 give pixel 3, moved back to 2, and a count of 6 - 2 = 4. The start is kept below the
    // length and the count at 1 or more, so a tiny area still has a pixel.
    const auto toPixel = [&](float fraction) { return static_cast<int>(std::lround(double{fraction} * length)); };
    const int first = std::min(toPixel(from), length - 1) & ~1;
    return {first, std::max(toPixel(to) - first, 1)};
}

} // namespace

void CPainter::Paint(const Picture& picture, const Look& look, const Canvas& canvas)
{
    const bool isSideways = look.rotation == QV_ROTATE_90 || look.rotation == QV_ROTATE_270;
    const Size window{canvas.width, canvas.height};
    // For a 600 by 800 window turned sideways the picture is scaled to 800 by 600, and the turn
    // then gives the window's size.
    const Size unturned = isSideways ? Size{window.height, window.width} : window;
    const bool isColored = look.color != Color{};

    Picture result = Crop(picture, look.area);
    // Colour is changed in place, so it needs our own pixels even where the size fits. A buffer that the picture does
    // not need is let go, since it may be of a window that was far larger.
    if (isColored || unturned != Size{result.width, result.height})
    {
        Scale(result, Prepare(m_scaled, unturned, picture));
        result = m_scaled;
    }
    else
    {
        m_scaled = {};
    }
    if (isColored)
    {
        AdjustLuma(result, look.color);
        AdjustChroma(result, look.color);
    }
    if (look.rotation != QV_ROTATE_NONE)
    {
        Turn(result, Prepare(m_turned, window, picture), look.rotation);
        result = m_turned;
    }
    else
    {
        m_turned = {};
    }
    ConvertToCanvas(result, canvas);
}

Picture Scaled(const Picture& picture, Size size)
{
    Picture scaled = AllocatePicture(size.width, size.height, picture);
    Scale(picture, scaled);
    return scaled;
}

Picture Crop(const Picture& picture, const Area& area)
{
    const auto [left, width] = ToPixels(area.left, area.right, picture.width);
    const auto [top, height] = ToPixels(area.top, area.bottom, picture.height);

    Picture part = picture;
    part.width = width;
    part.height = height;
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        // Chroma planes have half the rows and columns. Both left and top are even, so halving
        // them is exact.
        const int step = plane == Picture::kY ? 1 : 2;
        part.planes[plane] += static_cast<ptrdiff_t>(top / step) * picture.strides[plane] + left / step;
    }
    return part;
}

void ConvertToCanvas(const Picture& picture, const Canvas& canvas)
{
    const libyuv::YuvConstants* const matrix =
        picture.bt709 ? (picture.fullRange ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants)
                      : (picture.fullRange ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants);
    libyuv::I420ToARGBMatrix(picture.planes[Picture::kY], picture.strides[Picture::kY], picture.planes[Picture::kU],
                             picture.strides[Picture::kU], picture.planes[Picture::kV], picture.strides[Picture::kV],
                             canvas.pixels, canvas.stride, matrix, canvas.width, canvas.height);
}

} // namespace FRAMIX
