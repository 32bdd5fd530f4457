/*
 * Draws fisheye views from camera pictures and strokes their outlines on the camera's own picture.
 * Setters change a scene under its lock, and rendering works on a copy taken under that lock, so a
 * change shows from the next picture on.
 */
#include "Decoder/Lens/FishEyeHooks.h"

#include "Decoder/Paint/Drawing.h"
#include "Runtime/Mutex.h"

#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr double kOutlineWidth = 2;
constexpr double kCurrentOutlineWidth = 4;

} // namespace

CFishEyeSource::CFishEyeSource(const CFishEyeView& view, CTextPainter& text,
                               std::shared_ptr<const CFishEyeSource> whole)
    : m_pWhole(std::move(whole)), m_scene{view}, m_watermark(text)
{}

CFishEyeView CFishEyeSource::View() const
{
    const CScopedLock lock(m_mtxScene);
    return m_scene.view;
}

void CFishEyeSource::SetView(CFishEyeView view)
{
    const CScopedLock lock(m_mtxScene);
    // The aspect belongs to the window last drawn in, so the one that comes with the new view is
    // dropped.
    view.SetAspect(m_scene.view.Aspect());
    m_scene.view = view;
}

void CFishEyeSource::SetArea(const Area& area)
{
    const CScopedLock lock(m_mtxScene);
    m_scene.area = area;
}

Picture CFishEyeSource::Render(const Picture& picture, Size window)
{
    // Setting a mapping makes the remapper rebuild its tables, so it is done only for a changed
    // scene.
    if (const Scene scene = SceneFor(window); scene != m_mapped)
    {
        m_remapper.SetMapping([area = scene.area, toSpots = scene.view.ToSpots()](Point place) {
            return toSpots({std::lerp(area.left, area.right, place.x), std::lerp(area.top, area.bottom, place.y)});
        });
        m_mapped = scene;
    }
    return m_watermark.Apply(m_remapper.Remap(picture, window));
}

CFishEyeSource::Scene CFishEyeSource::SceneFor(Size window)
{
    // Read before this source's own lock is taken, so that two scene locks are not held at once.
    const std::optional<CFishEyeView> whole = m_pWhole ? std::optional(m_pWhole->View()) : std::nullopt;
    const CScopedLock lock(m_mtxScene);
    m_scene.view.SetAspect(1.0 * window.width / window.height);
    return {whole.value_or(m_scene.view), m_scene.area};
}

void CFishEyeOutlines::Set(std::vector<Outline> outlines)
{
    const CScopedLock lock(m_mtxOutlines);
    m_vOutlines = std::move(outlines);
}

void CFishEyeOutlines::Paint(int /*region*/, const Canvas& canvas, const ViewGeometry& geometry)
{
    const CScopedLock lock(m_mtxOutlines);
    for (const Outline& outline : m_vOutlines)
    {
        // Takes the scene's lock while the outlines' lock is held.
        const CFishEyeView view = outline.source->View();
        Stroke(canvas, ToWindow(view.Outline(), geometry), true, outline.current ? kCurrentOutlineWidth : kOutlineWidth,
               view.OutlineInk());
    }
}

} // namespace FRAMIX
