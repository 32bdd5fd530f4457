#pragma once

#include "Decoder/Render/Geometry.h"

#include <optional>

// The geometry of views. Every picture, a camera's or a view's, is a way of laying the directions around one spot out
// flat. Each has a pair of functions between its places, in fractions, and those directions.

namespace FRAMIX
{

/// A direction, of any length but 0.
struct Ray
{
    double right = 0;
    double up = 0;
    double ahead = 0;
};

/// A direction in degrees: to the right of straight ahead, and above the horizon.
struct Bearing
{
    double yaw = 0;
    double pitch = 0;
};

Ray RayOf(Bearing bearing);
Bearing BearingOf(Ray ray);

/// Where a view looks and how widely: the values of QVViewParamType.
struct Gaze
{
    double yaw = 0;
    double pitch = 0;
    double field = 90;
    double zoom = 0;

    static constexpr double kWidestField = 150;

    /// Nothing for an unknown type.
    std::optional<double> Get(int type) const;

    /// False, and no change, for an unknown type or a value outside its range.
    [[nodiscard]] bool Set(int type, double value);

    bool operator==(const Gaze&) const = default;
};

/// The picture of an ordinary camera, in which straight lines are straight.
class CPerspective
{
public:
    /// `aspect` is the picture's width over its height.
    CPerspective(const Gaze& gaze, double aspect);

    Ray RayAt(Point place) const;

    /// Beyond 0 to 1 for what lies beside the picture, and nothing for what lies behind it.
    std::optional<Point> PlaceOf(Ray ray) const;

private:
    // The camera's own axes, each of length 1, and how far the picture reaches along the first two.
    Ray m_right;
    Ray m_up;
    Ray m_ahead;
    double m_dHalfWidth;
    double m_dHalfHeight;
};

/// A picture whose columns are even steps of yaw, and whose rows even steps of pitch. As it begins, the whole sphere.
struct Band
{
    double middleYaw = 0;
    double span = 360;
    double topPitch = 90;
    double bottomPitch = -90;

    Ray RayAt(Point place) const;
    Point PlaceOf(Ray ray) const;
};

} // namespace FRAMIX
