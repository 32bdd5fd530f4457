#pragma once

#include "Decoder/Lens/FishEyeView.h"
#include "Decoder/Overlay/WatermarkEffect.h"
#include "Decoder/Render/Hooks.h"
#include "Runtime/Mutex.h"

#include <memory>

// What the screen calls to draw fisheye views. Any thread may change them meanwhile.

namespace FRAMIX
{

/// Makes the pictures of a view, or of a part of it, for one window.
class CFishEyeSource final : public CViewSource
{
public:
    /// With `whole`, it shows a part of that source's view.
    CFishEyeSource(const CFishEyeView& view, CTextPainter& text, std::shared_ptr<const CFishEyeSource> whole = nullptr);

    /// With the aspect of the window that it was last drawn in.
    CFishEyeView View() const;
    void SetView(CFishEyeView view);
    void SetArea(const Area& area);

    Picture Render(const Picture& picture, Size window) override;

private:
    struct Scene
    {
        CFishEyeView view;
        Area area;

        bool operator==(const Scene&) const = default;
    };

    Scene SceneFor(Size window);

    const std::shared_ptr<const CFishEyeSource> m_pWhole;

    mutable CMutex m_mtxScene{ELockRank::FishEyeScene};
    Scene m_scene QV_GUARDED_BY(m_mtxScene);

    // Only used in `Render`.
    std::optional<Scene> m_mapped;
    CRemapper m_remapper{CRemapper::Edges::Apart};
    CWatermarkEffect m_watermark;
};

/// Outlines PTZ views on the camera's own picture.
class CFishEyeOutlines final : public COverlay
{
public:
    struct Outline
    {
        std::shared_ptr<const CFishEyeSource> source;
        bool current = false;
    };

    void Set(std::vector<Outline> outlines);

    void Paint(int region, const Canvas& canvas, const ViewGeometry& geometry) override;

private:
    CMutex m_mtxOutlines{ELockRank::FishEyeOutlines};
    std::vector<Outline> m_vOutlines QV_GUARDED_BY(m_mtxOutlines);
};

} // namespace FRAMIX
