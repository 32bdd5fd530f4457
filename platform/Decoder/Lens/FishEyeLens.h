#pragma once

#include "Decoder/Lens/Sphere.h"
#include "quorvid/fisheye_types.h"

namespace FRAMIX
{

/// The picture of a fisheye camera, in which the distance from the middle grows evenly with the angle from the axis.
struct FishEyeLens
{
    int mount = QV_FISHEYE_CEILING;
    Area circle; ///< May reach beyond the picture.
    double angle = 180;
    double roll = 0;

    /// Beyond the circle for what the lens does not see.
    Point PlaceOf(Ray ray) const;
    Ray RayAt(Point place) const;

    bool IsInCircle(Point place) const;
    /// The place itself, or the nearest of the rim.
    Point WithinCircle(Point place) const;

    bool operator==(const FishEyeLens&) const = default;
};

} // namespace FRAMIX
