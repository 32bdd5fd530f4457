#pragma once

#include "Decoder/Lens/Remapper.h"
#include "Decoder/Lens/Sphere.h"
#include "Decoder/Render/Hooks.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

/// Turns a 360-degree picture into a perspective view of 16 to 9. Any thread may call it. An `int` result is 0 or an
/// `ErrorCode`.
class CPanorama final : public CPictureEffect
{
public:
    /// Takes a `QVPanoramaMode`.
    int SetMode(int mode);
    /// Both take a `QVViewParamType`.
    int SetViewParam(int type, double value);
    std::optional<double> GetViewParam(int type) const;

    Picture Apply(const Picture& picture) override;
    bool IsIdle() const override;

private:
    void Aim();

    mutable CMutex m_mtxView{ELockRank::Panorama}; ///< Guards all members.
    Gaze m_gaze;
    std::optional<CRemapper> m_remapper; ///< Empty while the picture is shown flat.
};

} // namespace FRAMIX
