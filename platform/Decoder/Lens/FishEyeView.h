#pragma once

#include "Decoder/Lens/FishEyeLens.h"
#include "Decoder/Lens/Remapper.h"
#include "Decoder/Paint/Ink.h"

#include <vector>

namespace FRAMIX
{

/// The settings and the geometry of one corrected view. A change that answers false may have been made in part, so it
/// is tried on a copy. Places are fractions: a spot of the camera's picture, or a place of the view.
class CFishEyeView
{
public:
    /// Nothing for an unknown kind or mount.
    static std::optional<CFishEyeView> Make(int kind, int mount);

    bool IsPtz() const { return m_iKind == QV_FISHEYE_PTZ; }
    int Mount() const { return m_lens.mount; }
    Ink OutlineInk() const { return m_outlineInk; }
    /// The width over the height of the window that it fills.
    double Aspect() const { return m_dAspect; }
    void SetAspect(double aspect) { m_dAspect = aspect; }

    [[nodiscard]] bool Apply(const FishEyeFecParam& param);
    FishEyeFecParam Describe() const;
    [[nodiscard]] bool SetViewParam(int type, double value);
    std::optional<double> GetViewParam(int type) const;
    std::optional<double> GetSpecialViewParam(int specialView, int type) const;
    [[nodiscard]] bool SetEffect(int effect, double value);
    /// Moves `spot` by so many degrees of yaw, and aims the view at it.
    [[nodiscard]] bool Scan(double degrees, Point& spot);

    /// The spot that the view's middle shows.
    Point Aim() const;
    /// From places to spots; nothing for what the lens does not see.
    CRemapper::Mapping ToSpots() const;
    /// Nothing for a spot that is outside the lens circle or behind the view.
    std::optional<Point> PlaceOf(Point spot) const;
    /// The view's edge as a closed line of spots, kept within the lens circle.
    std::vector<Point> Outline() const;

    bool operator==(const CFishEyeView&) const = default;

private:
    [[nodiscard]] bool SetKind(int kind, int mount);
    [[nodiscard]] bool SetCircle(const FishEyeCycleParam& circle);
    [[nodiscard]] bool AimAt(Point spot);
    [[nodiscard]] bool SetMagnification(double magnification);
    [[nodiscard]] bool Select(const FishEyeSelection& selection);
    bool IsSound() const;
    uint32_t SettableFields() const;
    Gaze SpecialGaze(bool overall) const;
    Band Strip() const;

    int m_iKind = 0;
    FishEyeLens m_lens;
    Gaze m_gaze; ///< Of a strip only the yaw counts.
    double m_dAspect = 16.0 / 9;
    uint32_t m_uCut = 25;
    Ink m_outlineInk = {.red = 255, .green = 255};
};

} // namespace FRAMIX
