#pragma once

#include "Decoder/Picture.h"
#include "Decoder/Render/Geometry.h"

namespace FRAMIX
{

struct Color
{
    int brightness = QV_COLOR_NEUTRAL;
    int contrast = QV_COLOR_NEUTRAL;
    int saturation = QV_COLOR_NEUTRAL;
    int hue = QV_COLOR_NEUTRAL;

    bool operator==(const Color&) const = default;
};

/// How a region shows the picture.
struct Look
{
    Area area;
    int rotation = QV_ROTATE_NONE;
    Color color;
};

/// Turns pictures into a window's pixels. A picture is scaled first, so that all further work is done at the window's
/// size, in buffers that are kept from one picture to the next for as long as the pictures need them.
class CPainter
{
public:
    void Paint(const Picture& picture, const Look& look, const Canvas& canvas);

private:
    Picture m_scaled;
    Picture m_turned;
};

/// The pixels of `area`, which are shared and not copied. It begins on an even pixel, and is never empty.
Picture Crop(const Picture& picture, const Area& area);

/// A copy at `size`, made as `CPainter` makes it for a window of that size in a plain look.
Picture Scaled(const Picture& picture, Size size);

/// Fills a canvas of the picture's size.
void ConvertToCanvas(const Picture& picture, const Canvas& canvas);

} // namespace FRAMIX
