/*
 * Converts between places in a flat picture and directions in space, for an ordinary camera view
 * and for a picture laid out evenly in yaw and pitch. Either model turns a place into a ray and a
 * ray back into a place, so a picture of one kind can be looked up in the other by way of the ray.
 * The settings of a view are kept in a Gaze, whose values are read and changed by type number
 * through one table that also holds their limits.
 */
#include "Decoder/Lens/Sphere.h"

#include "Decoder/Numbers.h"
#include "quorvid/effect_types.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr double kQuarterTurn = 90;
constexpr double kFullTurn = 360;

struct GazeValue
{
    int type;
    double Gaze::*field;
    double least;
    double most;
};

// Get and Set both work from this table, so a new value needs just a row here. The widest field
// keeps the half angle that CPerspective takes the tangent of at 75 degrees, well short of 90,
// where the tangent has no bound.
constexpr std::array<GazeValue, 4> kGazeValues = {{
    {QV_VIEW_YAW, &Gaze::yaw, -180, 180},
    {QV_VIEW_PITCH, &Gaze::pitch, -90, 90},
    {QV_VIEW_FIELD, &Gaze::field, 10, Gaze::kWidestField},
    {QV_VIEW_ZOOM, &Gaze::zoom, QV_VIEW_ZOOM_MIN, QV_VIEW_ZOOM_MAX},
}};

const GazeValue* FindGazeValue(int type)
{
    const auto found = std::ranges::find(kGazeValues, type, &GazeValue::type);
    return found == kGazeValues.end() ? nullptr : &*found;
}

double Dot(Ray a, Ray b)
{
    return a.right * b.right + a.up * b.up + a.ahead * b.ahead;
}

} // namespace

Ray RayOf(Bearing bearing)
{
    const double yaw = Radians(bearing.yaw);
    const double pitch = Radians(bearing.pitch);
    return {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

// The length of the ray cancels out in both arctangents, so it need not be 1.
Bearing BearingOf(Ray ray)
{
    const double level = std::sqrt(ray.right * ray.right + ray.ahead * ray.ahead);
    return {Degrees(std::atan2(ray.right, ray.ahead)), Degrees(std::atan2(ray.up, level))};
}

std::optional<double> Gaze::Get(int type) const
{
    const GazeValue* known = FindGazeValue(type);
    return known ? std::optional(this->*known->field) : std::nullopt;
}

// A NaN is refused too, because it fails both comparisons in IsWithin.
bool Gaze::Set(int type, double value)
{
    const GazeValue* known = FindGazeValue(type);
    if (!known || !IsWithin(value, known->least, known->most))
    {
        return false;
    }
    this->*known->field = value;
    return true;
}

// The up axis is the gaze raised by a further 90 degrees, which past the zenith leans backwards:
// pitch 30 gives pitch 120, so up is (0, 0.87, -0.5) for yaw 0. The right axis ignores pitch and
// so stays level. Field 90 with zoom 0 gives a half width of 1, and zoom 1 halves it.
CPerspective::CPerspective(const Gaze& gaze, double aspect)
    : m_right(RayOf({gaze.yaw + kQuarterTurn, 0})), m_up(RayOf({gaze.yaw, gaze.pitch + kQuarterTurn})),
      m_ahead(RayOf({gaze.yaw, gaze.pitch})), m_dHalfWidth(std::tan(Radians(gaze.field / 2)) / (1 + gaze.zoom)),
      m_dHalfHeight(m_dHalfWidth / aspect)
{}

Ray CPerspective::RayAt(Point place) const
{
    const double right = (2 * place.x - 1) * m_dHalfWidth;
    const double up = (1 - 2 * place.y) * m_dHalfHeight;
    return {m_ahead.right + right * m_right.right + up * m_up.right, m_ahead.up + right * m_right.up + up * m_up.up,
            m_ahead.ahead + right * m_right.ahead + up * m_up.ahead};
}

// Dividing by the depth brings the ray to the plane one unit ahead, where the half sizes are
// measured. A depth of 0 or less has no point there.
std::optional<Point> CPerspective::PlaceOf(Ray ray) const
{
    const double depth = Dot(ray, m_ahead);
    if (depth <= 0)
    {
        return std::nullopt;
    }
    return MakePoint((1 + Dot(ray, m_right) / depth / m_dHalfWidth) / 2,
                     (1 - Dot(ray, m_up) / depth / m_dHalfHeight) / 2);
}

Ray Band::RayAt(Point place) const
{
    return RayOf({middleYaw + (place.x - 0.5) * span, std::lerp(topPitch, bottomPitch, static_cast<double>(place.y))});
}

// The remainder takes the short way round the circle: with the middle at 170, a yaw of -170 is 20
// degrees to its right, not 340 to its left. The span must not be 0, nor the two pitches equal.
Point Band::PlaceOf(Ray ray) const
{
    const Bearing bearing = BearingOf(ray);
    return MakePoint(std::remainder(bearing.yaw - middleYaw, kFullTurn) / span + 0.5,
                     (bearing.pitch - topPitch) / (bottomPitch - topPitch));
}

} // namespace FRAMIX
