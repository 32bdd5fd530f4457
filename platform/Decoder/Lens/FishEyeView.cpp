/*
 * Holds the aim, zoom, lens and strip settings of one corrected view and converts between places
 * in it and spots of the camera's picture. Both directions go through a ray in the room: the lens
 * ties the ray to a spot, and a perspective (PTZ) or a band (strip) ties it to a place. The
 * setters write first and judge afterwards, many of them by whether the view as a whole is still
 * sound. After a false answer the object is therefore to be thrown away.
 */
#include "Decoder/Lens/FishEyeView.h"

#include "Decoder/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr double kQuarterTurn = 90;
constexpr double kHalfTurn = 180;
constexpr double kFullTurn = 360;
constexpr double kLeastLensAngle = 120;
constexpr double kGreatestLensAngle = 270;
constexpr uint32_t kGreatestCut = 80;
constexpr float kLeastCircleSize = 0.01F;
constexpr float kLeastMagnification = 0.2F;
constexpr float kGreatestMagnification = 901;
constexpr int kOutlinePointsPerEdge = 16;
constexpr int kKindBits = 8;

constexpr uint32_t kCommonFields = QV_FISHEYE_SET_KIND | QV_FISHEYE_SET_CIRCLE;
constexpr uint32_t kPtzFields =
    QV_FISHEYE_SET_POSITION | QV_FISHEYE_SET_ZOOM | QV_FISHEYE_SET_SELECTION | QV_FISHEYE_SET_COLOR;
constexpr uint32_t kStripFields = QV_FISHEYE_SET_OFFSET | QV_FISHEYE_SET_CUT;

/// The pitch of the lens's axis.
double AxisPitch(int mount)
{
    // Pitch is negative downwards: a ceiling camera looks down at -90, a floor camera up at 90.
    return mount == QV_FISHEYE_WALL ? 0 : mount == QV_FISHEYE_FLOOR ? kQuarterTurn : -kQuarterTurn;
}

std::array<Point, 4> CornersOf(const Area& area)
{
    return {{{area.left, area.top}, {area.right, area.top}, {area.right, area.bottom}, {area.left, area.bottom}}};
}

} // namespace

std::optional<CFishEyeView> CFishEyeView::Make(int kind, int mount)
{
    CFishEyeView view;
    return view.SetKind(kind, mount) ? std::optional(view) : std::nullopt;
}

bool CFishEyeView::Apply(const FishEyeFecParam& param)
{
    const auto sets = [&](uint32_t field) { return (param.nUpDateType & field) != 0; };
    // The low byte is the kind and the rest the mount: 0x0203 gives kind 3 and mount 2.
    const auto kind = static_cast<int>(param.nPlaceAndCorrect % (1 << kKindBits));
    const auto mount = static_cast<int>(param.nPlaceAndCorrect >> kKindBits);
    // The kind is set first because it decides which fields may be set. A field of the other kind,
    // or an unknown bit, refuses the whole change.
    if (param.nUpDateType == 0 || (sets(QV_FISHEYE_SET_KIND) && !SetKind(kind, mount)) || sets(~SettableFields()))
    {
        return false;
    }
    if (sets(QV_FISHEYE_SET_COLOR))
    {
        m_outlineInk = {param.stPTZColor.nR, param.stPTZColor.nG, param.stPTZColor.nB, param.stPTZColor.nAlpha};
    }
    if (sets(QV_FISHEYE_SET_CUT))
    {
        m_uCut = param.nCut;
    }
    // The order matters. Position and selection are read through the circle, so that comes first,
    // and a selection replaces both the position and the zoom set before it. Soundness is judged
    // last, on the settings together.
    return (!sets(QV_FISHEYE_SET_CIRCLE) || SetCircle(param.stCycleParam)) &&
           (!sets(QV_FISHEYE_SET_POSITION) || AimAt({param.fPTZPositionX, param.fPTZPositionY})) &&
           (!sets(QV_FISHEYE_SET_ZOOM) || SetMagnification(param.fZoom)) &&
           (!sets(QV_FISHEYE_SET_SELECTION) || Select(param.stPTZSelct)) &&
           (!sets(QV_FISHEYE_SET_OFFSET) || m_gaze.Set(QV_VIEW_YAW, param.fWideScanOffset)) && IsSound();
}

FishEyeFecParam CFishEyeView::Describe() const
{
    const Point aim = Aim();
    const std::vector<Point> outline = Outline();
    // Each result is a whole point of the outline, compared by one coordinate only.
    const auto [left, right] = std::ranges::minmax(outline, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(outline, {}, &Point::y);
    const Area& circle = m_lens.circle;
    return {
        .nUpDateType = SettableFields() & ~QV_FISHEYE_SET_SELECTION,
        .nPlaceAndCorrect = QV_FISHEYE_KIND(m_lens.mount, m_iKind),
        .fPTZPositionX = aim.x,
        .fPTZPositionY = aim.y,
        .stCycleParam = {circle.left, circle.right, circle.top, circle.bottom},
        .fZoom = std::max(static_cast<float>(1 + m_gaze.zoom), kLeastMagnification),
        .fWideScanOffset = static_cast<float>(m_gaze.yaw),
        .stPTZColor = {m_outlineInk.red, m_outlineInk.green, m_outlineInk.blue, m_outlineInk.alpha},
        .stPTZSelct = {top.y, bottom.y, left.x, right.x},
        .nCut = m_uCut,
    };
}

bool CFishEyeView::SetViewParam(int type, double value)
{
    return (IsPtz() || type == QV_VIEW_YAW) && m_gaze.Set(type, value) && IsSound();
}

std::optional<double> CFishEyeView::GetViewParam(int type) const
{
    return IsPtz() || type == QV_VIEW_YAW ? m_gaze.Get(type) : std::nullopt;
}

std::optional<double> CFishEyeView::GetSpecialViewParam(int specialView, int type) const
{
    if (specialView != QV_FISHEYE_VIEW_INITIAL && specialView != QV_FISHEYE_VIEW_OVERALL)
    {
        return std::nullopt;
    }
    // A copy is asked, so the view itself does not move.
    CFishEyeView special = *this;
    special.m_gaze = SpecialGaze(specialView == QV_FISHEYE_VIEW_OVERALL);
    return special.GetViewParam(type);
}

bool CFishEyeView::SetEffect(int effect, double value)
{
    switch (effect)
    {
    case QV_FISHEYE_LENS_ANGLE:
        m_lens.angle = value;
        // Another angle changes which rays fall within the circle, so the present aim or strip may
        // be lost. Roll only turns the picture inside the circle and needs no such check.
        return IsWithin(value, kLeastLensAngle, kGreatestLensAngle) && IsSound();
    case QV_FISHEYE_LENS_ROLL:
        m_lens.roll = value;
        return IsWithin(value, -kHalfTurn, kHalfTurn);
    default:
        return false;
    }
}

bool CFishEyeView::Scan(double degrees, Point& spot)
{
    if (!IsWithin(degrees, -kFullTurn, kFullTurn) || !m_lens.IsInCircle(spot))
    {
        return false;
    }
    const Bearing from = BearingOf(m_lens.RayAt(spot));
    // Brings the yaw back to between -180 and 180: 170 and 30 more make -160. The pitch stays that
    // of the old spot.
    m_gaze.yaw = std::remainder(from.yaw + degrees, kFullTurn);
    m_gaze.pitch = from.pitch;
    spot = m_lens.PlaceOf(RayOf({m_gaze.yaw, m_gaze.pitch}));
    // The turn may lead out of what the lens sees, for instance with a wall mount. Then `spot` has
    // already been overwritten.
    return m_lens.IsInCircle(spot);
}

Point CFishEyeView::Aim() const
{
    return m_lens.PlaceOf(IsPtz() ? RayOf({m_gaze.yaw, m_gaze.pitch}) : Strip().RayAt({0.5, 0.5}));
}

CRemapper::Mapping CFishEyeView::ToSpots() const
{
    // Lens and projection are captured by value, so the mapping stays valid when this view changes
    // or is gone.
    const auto through = [lens = m_lens](auto projection) -> CRemapper::Mapping {
        return [lens, projection](Point place) {
            const Point spot = lens.PlaceOf(projection.RayAt(place));
            return lens.IsInCircle(spot) ? std::optional(spot) : std::nullopt;
        };
    };
    return IsPtz() ? through(CPerspective(m_gaze, m_dAspect)) : through(Strip());
}

std::optional<Point> CFishEyeView::PlaceOf(Point spot) const
{
    if (!m_lens.IsInCircle(spot))
    {
        return std::nullopt;
    }
    const Ray ray = m_lens.RayAt(spot);
    return IsPtz() ? CPerspective(m_gaze, m_dAspect).PlaceOf(ray) : Strip().PlaceOf(ray);
}

std::vector<Point> CFishEyeView::Outline() const
{
    // A straight edge of the view is a curve in the camera's picture, so each edge is sampled at
    // 16 points, 64 in all. The end of an edge is left out because the next edge starts there.
    const CPerspective perspective(m_gaze, m_dAspect);
    const std::array<Point, 4> corners = CornersOf({});
    std::vector<Point> outline;
    for (size_t edge = 0; edge < corners.size(); ++edge)
    {
        const Point from = corners[edge];
        const Point to = corners[(edge + 1) % corners.size()];
        for (int i = 0; i < kOutlinePointsPerEdge; ++i)
        {
            const float part = static_cast<float>(i) / kOutlinePointsPerEdge;
            const Point place = {std::lerp(from.x, to.x, part), std::lerp(from.y, to.y, part)};
            const Ray ray = IsPtz() ? perspective.RayAt(place) : Strip().RayAt(place);
            outline.push_back(m_lens.WithinCircle(m_lens.PlaceOf(ray)));
        }
    }
    return outline;
}

bool CFishEyeView::SetKind(int kind, int mount)
{
    if (!IsWithin(kind, QV_FISHEYE_PTZ, QV_FISHEYE_STRIP_360) || !IsWithin(mount, QV_FISHEYE_WALL, QV_FISHEYE_CEILING))
    {
        return false;
    }
    // Naming the present kind and mount again keeps the gaze; a change of either resets it.
    if (kind != m_iKind || mount != m_lens.mount)
    {
        m_iKind = kind;
        m_lens.mount = mount;
        m_gaze = SpecialGaze(false);
    }
    return true;
}

bool CFishEyeView::SetCircle(const FishEyeCycleParam& circle)
{
    // The circle may reach beyond the picture by up to the picture's own size on each side, but
    // must span at least a hundredth of it. NaN fails these comparisons.
    const auto isSpan = [](float from, float to) { return from >= -1 && to <= 2 && to - from >= kLeastCircleSize; };
    m_lens.circle = {circle.fRadiusLeft, circle.fRadiusTop, circle.fRadiusRight, circle.fRadiusBottom};
    return isSpan(circle.fRadiusLeft, circle.fRadiusRight) && isSpan(circle.fRadiusTop, circle.fRadiusBottom);
}

bool CFishEyeView::AimAt(Point spot)
{
    constexpr double kSteepestWithYaw = 89.99;
    if (!m_lens.IsInCircle(spot))
    {
        return false;
    }
    const Bearing bearing = BearingOf(m_lens.RayAt(spot));
    // Straight up or down, yaw has no meaning and would jump with the least rounding, so the
    // present one is kept. The middle of a ceiling camera's circle, at pitch -90, is such a spot.
    m_gaze.yaw = std::abs(bearing.pitch) < kSteepestWithYaw ? bearing.yaw : m_gaze.yaw;
    m_gaze.pitch = bearing.pitch;
    return true;
}

bool CFishEyeView::SetMagnification(double magnification)
{
    // Magnification 1 is zoom 0.
    m_gaze.zoom = magnification - 1;
    return IsWithin(magnification, kLeastMagnification, kGreatestMagnification);
}

bool CFishEyeView::Select(const FishEyeSelection& selection)
{
    const Area area = {selection.fLeft, selection.fTop, selection.fRight, selection.fBottom};
    // Aims at the middle of the selection first, since the corners are measured below from where
    // the view is aimed.
    if (!area.IsValid() || !AimAt({(area.left + area.right) / 2, (area.top + area.bottom) / 2}))
    {
        return false;
    }

    // How far the corners lie from the middle of the view without zoom, where its edges are at 1.
    m_gaze.zoom = 0;
    const CPerspective perspective(m_gaze, m_dAspect);
    // Starting above zero keeps the division below finite and caps the magnification at the
    // greatest.
    float reach = 1 / kGreatestMagnification;
    for (const Point corner : CornersOf(area))
    {
        const std::optional<Point> place = perspective.PlaceOf(m_lens.RayAt(m_lens.WithinCircle(corner)));
        // A corner at place 0.75 has a reach of 0.5, which gives magnification 2. A corner behind
        // the view makes the reach infinite, and it stays so; its inverse, 0, is then clamped to
        // the least magnification.
        reach = place ? std::max({reach, std::abs(2 * place->x - 1), std::abs(2 * place->y - 1)}) : INFINITY;
    }
    return SetMagnification(std::clamp(1 / reach, kLeastMagnification, kGreatestMagnification));
}

/// Whether a PTZ view is aimed at something that the lens sees, and whether something is left of a strip.
bool CFishEyeView::IsSound() const
{
    // A strip can vanish: a ceiling lens of 120 degrees sees up to pitch -30, but a cut of 80
    // leaves only -10 to 10.
    return IsPtz() ? m_lens.IsInCircle(Aim()) : m_uCut <= kGreatestCut && Strip().topPitch > Strip().bottomPitch;
}

uint32_t CFishEyeView::SettableFields() const
{
    return kCommonFields | (IsPtz() ? kPtzFields : kStripFields);
}

/// The overall view looks along the axis, and the initial one half-way between that and the horizon.
Gaze CFishEyeView::SpecialGaze(bool overall) const
{
    const double axis = AxisPitch(m_lens.mount);
    // For a ceiling mount that is pitch -90 and -45; for a wall mount both are 0.
    return overall ? Gaze{.pitch = axis, .field = Gaze::kWidestField} : Gaze{.pitch = axis / 2};
}

Band CFishEyeView::Strip() const
{
    const double axis = AxisPitch(m_lens.mount);
    // The cut takes the same number of degrees off at straight up and straight down. With a
    // ceiling lens of 180 degrees and a cut of 25, the strip runs from pitch 0 down to -65.
    const double steepest = kQuarterTurn - m_uCut;
    return {.middleYaw = m_gaze.yaw,
            .span = m_iKind == QV_FISHEYE_STRIP_180 ? kHalfTurn : kFullTurn,
            .topPitch = std::min(axis + m_lens.angle / 2, steepest),
            .bottomPitch = std::max(axis - m_lens.angle / 2, -steepest)};
}

} // namespace FRAMIX
