#include "Decoder/Lens/FishEyeLens.h"

#include "Decoder/Numbers.h"

#include <cmath>
#include <complex>

namespace FRAMIX
{
namespace
{

/// A place from the circle's middle, to the right and up, in radii.
using Offset = std::complex<double>;

/// So that a view may be aimed at the rim itself.
constexpr double kRimTolerance = 1e-5;

/// From the room's axes to the camera's. For each mount that is also the way back, but for the ceiling's.
Ray ToCamera(Ray room, int mount)
{
    switch (mount)
    {
    case QV_FISHEYE_CEILING:
        return {room.right, room.ahead, -room.up};
    case QV_FISHEYE_FLOOR:
        return {-room.right, room.ahead, room.up};
    default:
        return room;
    }
}

Ray ToRoom(Ray camera, int mount)
{
    return mount == QV_FISHEYE_CEILING ? Ray{camera.right, -camera.ahead, camera.up} : ToCamera(camera, mount);
}

Offset ToOffset(Point place, const Area& circle)
{
    return {2.0 * (place.x - circle.left) / (circle.right - circle.left) - 1,
            1 - 2.0 * (place.y - circle.top) / (circle.bottom - circle.top)};
}

Point ToPlace(Offset offset, const Area& circle)
{
    return MakePoint(circle.left + (1 + offset.real()) / 2 * (circle.right - circle.left),
                     circle.top + (1 - offset.imag()) / 2 * (circle.bottom - circle.top));
}

} // namespace

Point FishEyeLens::PlaceOf(Ray ray) const
{
    const Ray seen = ToCamera(ray, mount);
    const double aside = std::sqrt(seen.right * seen.right + seen.up * seen.up);
    const double radius = std::atan2(aside, seen.ahead) / Radians(angle / 2);
    const Offset offset = aside > 0 ? Offset(seen.right, seen.up) * (radius / aside) : Offset(radius);
    return ToPlace(roll == 0 ? offset : offset * std::polar(1.0, -Radians(roll)), circle);
}

Ray FishEyeLens::RayAt(Point place) const
{
    const Offset offset = ToOffset(place, circle);
    const double fromAxis = std::abs(offset) * Radians(angle / 2);
    const double around = std::arg(offset) + Radians(roll);
    return ToRoom({std::sin(fromAxis) * std::cos(around), std::sin(fromAxis) * std::sin(around), std::cos(fromAxis)},
                  mount);
}

bool FishEyeLens::IsInCircle(Point place) const
{
    return std::norm(ToOffset(place, circle)) <= 1 + kRimTolerance;
}

Point FishEyeLens::WithinCircle(Point place) const
{
    const Offset offset = ToOffset(place, circle);
    return IsInCircle(place) ? place : ToPlace(offset / std::abs(offset), circle);
}

} // namespace FRAMIX
