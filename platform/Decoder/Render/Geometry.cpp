/*
 * Maps a spot of the picture to window pixels: takes it relative to the shown area, turns it
 * clockwise and stretches the result to the window.
 */
#include "Decoder/Render/Geometry.h"

namespace FRAMIX
{
namespace
{

Point Turn(Point point, int rotation)
{
    switch (rotation)
    {
    case QV_ROTATE_90:
        return {1 - point.y, point.x};
    case QV_ROTATE_180:
        return {1 - point.x, 1 - point.y};
    case QV_ROTATE_270:
        return {point.y, 1 - point.x};
    default:
        return point;
    }
}

} // namespace

Point ViewGeometry::ToWindow(Point spot) const
{
    // The area must not be empty, or this divides by zero.
    const Point inArea{(spot.x - area.left) / (area.right - area.left), (spot.y - area.top) / (area.bottom - area.top)};
    const Point turned = Turn(inArea, rotation);
    return {turned.x * static_cast<float>(window.width), turned.y * static_cast<float>(window.height)};
}

} // namespace FRAMIX
