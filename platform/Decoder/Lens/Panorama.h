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
    [[nodiscard]] int SetMode(int mode);
    /// Both take a `QVViewParamType`.
    [[nodiscard]] int SetViewParam(int type, double value);
    std::optional<double> GetViewParam(int type) const;

    Picture Apply(const Picture& picture) override;
    bool IsIdle() const override;

private:
    void Aim() QV_REQUIRES(m_mtxView);

    mutable CMutex m_mtxView{ELockRank::Panorama}; ///< Guards all members.
    Gaze m_gaze QV_GUARDED_BY(m_mtxView);
    std::optional<CRemapper> m_remapper QV_GUARDED_BY(m_mtxView); ///< Empty while the picture is shown flat.
};

} // namespace FRAMIX
