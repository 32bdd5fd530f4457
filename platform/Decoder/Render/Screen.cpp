/*
 * Keeps the shown picture and the settings, and draws the picture into the windows that show it.
 * Show stores a new picture and draws it; a setter changes its setting and draws again through
 * DrawChange, unless a picture waits. Drawing asks Processed for the picture after a stage:
 * regions, copies and the zoom take the last stage, further views the first. Those results are
 * kept in m_vProcessed, which must be cleared whenever the picture or an effect changes. The lock
 * is taken in the public methods and in ChangeRegion; the other private methods expect it held.
 */
#include "Decoder/Render/Screen.h"

#include "Decoder/Codes.h"
#include "Runtime/Mutex.h"

#include <libyuv/planar_functions.h>

#include <algorithm>
#include <utility>

namespace FRAMIX
{
namespace
{

constexpr uint32_t kOutlineColor = 0xFFFF0000; // Red.
constexpr int kOutlineWidth = 2;

bool IsRegion(int64_t region)
{
    // The 64-bit parameter holds any 32-bit number unchanged, signed or not, so it can be tested
    // before ChangeRegion narrows it to int.
    return region >= 0 && region < QV_REGION_COUNT;
}

bool IsPlain(const Look& look)
{
    return look.area == Area{} && look.rotation == QV_ROTATE_NONE && look.color == Color{};
}

void PaintOutline(const Canvas& canvas, const ViewGeometry& geometry, const Area& area)
{
    const Point first = geometry.ToWindow({area.left, area.top});
    const Point second = geometry.ToWindow({area.right, area.bottom});
    // A turn can swap the corners, so they are sorted. With an area from 0.25 to 0.5 across a
    // 400-pixel window turned by 180 degrees, first.x is 300 and second.x is 200. The list form of
    // minmax answers values and not references to the temporaries.
    const auto [left, right] = std::minmax({static_cast<int>(first.x), static_cast<int>(second.x)});
    const auto [top, bottom] = std::minmax({static_cast<int>(first.y), static_cast<int>(second.y)});
    const int width = right - left;
    const int height = bottom - top;
    const int line = std::min({kOutlineWidth, width, height});

    const auto fill = [&](int x, int y, int columns, int rows) {
        libyuv::ARGBRect(canvas.pixels, canvas.stride, x, y, columns, rows, kOutlineColor);
    };
    fill(left, top, width, line);
    fill(left, bottom - line, width, line);
    fill(left, top, line, height);
    fill(right - line, top, line, height);
}

} // namespace

int CScreen::Open(WindowId mainWindow, const std::string& fontPath, std::function<void()> onDamage)
{
    const CScopedLock lock(m_mtxScreen);
    // A local view takes the window first, so a refusal leaves the screen as it was. The screen's
    // own Attach would not do here: while m_onDamage is still empty, it releases the window at
    // once.
    CView main;
    if (const int code = main.Attach(mainWindow, onDamage); code != 0)
    {
        return code;
    }
    m_onDamage = std::move(onDamage);
    m_text.SetFontPath(fontPath);

    m_mapRegions[QV_REGION_MAIN].view = std::move(main);
    // Views that kept their window's id through Close open it again. The main view is already
    // drawable and is passed over.
    ForEachView([&](CView& view) {
        if (!view.IsDrawable() && view.Attach(view.Id(), m_onDamage) != 0)
        {
            view = CView(); // The host has destroyed it since the last stop.
        }
    });
    return 0;
}

void CScreen::Close()
{
    const CScopedLock lock(m_mtxScreen);
    m_onDamage = nullptr;
    m_decoded.reset();
    m_vProcessed.clear();
    m_mapRegions[QV_REGION_MAIN].view = CView();
    m_vCopies.clear();
    // Release closes the windows but keeps their ids, which Open needs. The main view and the
    // copies are dropped above, so they are not opened again.
    ForEachView([](CView& view) { view.Release(); });
}

int CScreen::Show(const Picture& picture)
{
    // Counted before the wait for the lock, so a setter that holds it can see this call and leave
    // the drawing to it.
    ++m_nWaitingPictures;
    const CScopedLock lock(m_mtxScreen);
    --m_nWaitingPictures;
    m_decoded = picture;
    m_vProcessed.clear();
    return DrawAll();
}

int CScreen::RepairDamage()
{
    const CScopedLock lock(m_mtxScreen);
    bool isDamaged = false;
    ForEachView([&](const CView& view) { isDamaged |= view.IsDamaged(); });
    return isDamaged ? DrawAll() : 0;
}

std::optional<Size> CScreen::SoleWindowSize() const
{
    const CScopedLock lock(m_mtxScreen);
    return FindSoleWindowSize();
}

int CScreen::SetMainWindow(WindowId window)
{
    const CScopedLock lock(m_mtxScreen);
    return Attach(m_mapRegions[QV_REGION_MAIN].view, window);
}

int CScreen::AddWindow(WindowId window)
{
    const CScopedLock lock(m_mtxScreen);
    if (!m_onDamage)
    {
        return kErrorNotStarted;
    }
    if (window == kNoWindow)
    {
        return kErrorWindow;
    }
    CView& main = m_mapRegions[QV_REGION_MAIN].view;
    // Sweeps out copies that lost their window or never got one, and a copy in this same window,
    // which would otherwise be drawn twice.
    std::erase_if(m_vCopies, [&](const CView& copy) { return !copy.IsDrawable() || copy.Id() == window; });
    const bool isMain = main.Id() == kNoWindow || main.Id() == window;
    return Attach(isMain ? main : m_vCopies.emplace_back(), window);
}

int CScreen::SetRegion(int region, const Area& area, WindowId window)
{
    if (!IsRegion(region) || !area.IsValid())
    {
        return kErrorParameter;
    }
    const CScopedLock lock(m_mtxScreen);
    auto& [view, look] = m_mapRegions[region];
    if (region != QV_REGION_MAIN && window == kNoWindow && view.Id() == kNoWindow)
    {
        return kErrorWindow;
    }

    // The new area is set before Attach, which draws with it when the window opens, and is put
    // back if the window is refused.
    const Area before = std::exchange(look.area, area);
    if (region == QV_REGION_MAIN || window == kNoWindow || window == view.Id())
    {
        DrawChange();
        return 0;
    }
    const int code = Attach(view, window);
    if (code != 0)
    {
        look.area = before;
    }
    return code;
}

int CScreen::RemoveRegion(int region)
{
    return ChangeRegion(region, [&](Region& removed) {
        // Only the area is reset; rotation and colour stay for when the region is set again.
        removed.look.area = {};
        if (region != QV_REGION_MAIN)
        {
            removed.view = CView();
        }
    });
}

int CScreen::SetRotation(int region, int rotation)
{
    if (rotation < QV_ROTATE_NONE || rotation > QV_ROTATE_270)
    {
        return kErrorParameter;
    }
    return ChangeRegion(region, [&](Region& changed) { changed.look.rotation = rotation; });
}

int CScreen::SetColor(const COLOR_PARAM& color)
{
    if (std::max({color.brightness, color.contrast, color.saturation, color.hue}) > QV_COLOR_MAX)
    {
        return kErrorParameter;
    }
    const Color values{static_cast<int>(color.brightness), static_cast<int>(color.contrast),
                       static_cast<int>(color.saturation), static_cast<int>(color.hue)};
    return ChangeRegion(color.region_num, [&](Region& changed) { changed.look.color = values; });
}

int CScreen::SetZoom(WindowId window, bool outline)
{
    const CScopedLock lock(m_mtxScreen);
    const bool before = std::exchange(m_bOutlineAsked, outline);
    const int code = Attach(m_zoom, window);
    if (code != 0)
    {
        m_bOutlineAsked = before;
    }
    return code;
}

void CScreen::EnableZoomOutline(bool enable)
{
    const CScopedLock lock(m_mtxScreen);
    m_bOutlineEnabled = enable;
    DrawChange();
}

void CScreen::EnableOverlays(bool enable)
{
    const CScopedLock lock(m_mtxScreen);
    m_bOverlaysEnabled = enable;
    DrawChange();
}

void CScreen::SetEffect(EffectStage stage, std::shared_ptr<CPictureEffect> effect)
{
    const CScopedLock lock(m_mtxScreen);
    m_effects[static_cast<size_t>(stage)] = std::move(effect);
    m_vProcessed.clear();
    DrawChange();
}

void CScreen::AddOverlay(std::shared_ptr<COverlay> overlay)
{
    const CScopedLock lock(m_mtxScreen);
    m_vOverlays.push_back(std::move(overlay));
    DrawChange();
}

int CScreen::SetView(const std::shared_ptr<CViewSource>& source, WindowId window)
{
    const CScopedLock lock(m_mtxScreen);
    // The entry must be in the map before Attach draws, or its view would be missed. A source that
    // already has a view keeps it, and so keeps its old window if the new one is refused.
    const auto [entry, isNew] = m_mapFurtherViews.try_emplace(source);
    const int code = Attach(entry->second, window);
    if (code != 0 && isNew)
    {
        // An entry left behind would make NeedsDecodedSize answer true until the source is
        // removed.
        m_mapFurtherViews.erase(entry);
    }
    return code;
}

void CScreen::RemoveView(const std::shared_ptr<CViewSource>& source)
{
    const CScopedLock lock(m_mtxScreen);
    m_mapFurtherViews.erase(source);
    DrawChange();
}

int CScreen::Redraw()
{
    const CScopedLock lock(m_mtxScreen);
    m_vProcessed.clear();
    return DrawSettings();
}

std::optional<Picture> CScreen::Shown(EffectStage stage)
{
    const CScopedLock lock(m_mtxScreen);
    RestoreDecoded();
    return m_decoded ? std::optional(Processed(stage)) : std::nullopt;
}

std::optional<Picture> CScreen::ShownBy(const std::shared_ptr<CViewSource>& source)
{
    const CScopedLock lock(m_mtxScreen);
    if (!m_decoded)
    {
        return std::nullopt;
    }
    RestoreDecoded();
    const Picture picture = Processed(EffectStage::Enhancement);
    const auto found = m_mapFurtherViews.find(source);
    // The source need not have been given to SetView; it is then asked for the picture's own size.
    const bool hasWindow = found != m_mapFurtherViews.end() && found->second.IsDrawable();
    return source->Render(picture, hasWindow ? found->second.WindowSize() : Size{picture.width, picture.height});
}

int CScreen::ChangeRegion(int64_t region, const std::function<void(Region&)>& change)
{
    if (!IsRegion(region))
    {
        return kErrorParameter;
    }
    const CScopedLock lock(m_mtxScreen);
    change(m_mapRegions[static_cast<int>(region)]);
    DrawChange();
    return 0;
}

int CScreen::Attach(CView& view, WindowId window)
{
    const int code = view.Attach(window, m_onDamage);
    if (!m_onDamage)
    {
        // After the release the view still holds the id, so Open can attach it.
        view.Release(); // It was opened only to see that it is good.
    }
    if (code == 0)
    {
        DrawChange();
    }
    return code;
}

Picture CScreen::Processed(EffectStage stage)
{
    const auto last = static_cast<size_t>(stage);
    // Entry n holds the result of stage n, so the size is also the next stage to run. If
    // Enhancement is already there, asking for Watermark runs stages 1 and 2 only. There must be a
    // picture in m_decoded.
    while (m_vProcessed.size() <= last)
    {
        const Picture& input = m_vProcessed.empty() ? *m_decoded : m_vProcessed.back();
        const std::shared_ptr<CPictureEffect>& effect = m_effects[m_vProcessed.size()];
        m_vProcessed.push_back(effect ? effect->Apply(input) : input);
    }
    return m_vProcessed[last];
}

std::optional<Size> CScreen::FindSoleWindowSize() const
{
    const auto main = m_mapRegions.find(QV_REGION_MAIN);
    const bool isAlone = main != m_mapRegions.end() && main->second.view.IsDrawable() && !NeedsDecodedSize();
    return isAlone ? std::optional(main->second.view.WindowSize()) : std::nullopt;
}

bool CScreen::NeedsDecodedSize() const
{
    const auto isElsewhere = [](const auto& entry) {
        return entry.first != QV_REGION_MAIN && entry.second.view.IsDrawable();
    };
    const auto main = m_mapRegions.find(QV_REGION_MAIN);
    const bool isPlain = main == m_mapRegions.end() || IsPlain(main->second.look);
    // Effects and overlays that are idle do not count, but a further view does even without an
    // open window.
    return !isPlain || std::ranges::any_of(m_mapRegions, isElsewhere) ||
           std::ranges::any_of(m_vCopies, &CView::IsDrawable) || m_zoom.IsDrawable() || !m_mapFurtherViews.empty() ||
           !std::ranges::all_of(m_effects, [](const auto& effect) { return !effect || effect->IsIdle(); }) ||
           (m_bOverlaysEnabled && !std::ranges::all_of(m_vOverlays, &COverlay::IsIdle));
}

void CScreen::RestoreDecoded()
{
    if (!m_decoded || !m_decoded->reduction)
    {
        return;
    }
    m_decoded = AsDecoded(*m_decoded);
    m_vProcessed.clear();
}

int CScreen::DrawAll()
{
    if (!m_decoded)
    {
        return 0;
    }
    // Where the window alone has changed its size or gone, the next pictures are made for that: decoding each again
    // would hold up play.
    if (m_decoded->reduction && NeedsDecodedSize())
    {
        RestoreDecoded();
    }
    // Success is 0, so max keeps a failure, and the largest code if several windows fail. It needs
    // failure codes above 0.
    int code = 0;
    // A window that fails empties its view but removes no entry, so the loops can go on.
    for (auto& [number, region] : m_mapRegions)
    {
        code = std::max(code, DrawRegion(number, region.view, region.look));
    }
    for (CView& copy : m_vCopies)
    {
        code = std::max(code, DrawRegion(QV_REGION_MAIN, copy, m_mapRegions[QV_REGION_MAIN].look));
    }
    for (auto& [source, view] : m_mapFurtherViews)
    {
        code = std::max(code, DrawFurtherView(*source, view));
    }
    return std::max(code, DrawZoom());
}

int CScreen::DrawSettings()
{
    // A picture that waits has not taken the lock yet, so it comes after this change.
    return m_nWaitingPictures > 0 ? 0 : DrawAll();
}

void CScreen::DrawChange()
{
    // A setting is kept whether or not the picture can be drawn with it now; the next picture is drawn with it.
    static_cast<void>(DrawSettings());
}

int CScreen::DrawRegion(int number, CView& view, const Look& look)
{
    if (!view.IsDrawable() || IsTakenByFurtherView(view))
    {
        return 0;
    }
    const auto paintOverlays = [&](const Canvas& canvas, const ViewGeometry& geometry) QV_REQUIRES(m_mtxScreen) {
        for (const std::shared_ptr<COverlay>& overlay : m_vOverlays)
        {
            overlay->Paint(number, canvas, geometry);
        }
    };
    return view.Draw(Processed(EffectStage::Watermark), look,
                     m_bOverlaysEnabled ? CView::Decorate(paintOverlays) : nullptr);
}

bool CScreen::IsTakenByFurtherView(const CView& view) const
{
    // Two views without a window would match by their ids, so DrawRegion asks IsDrawable first.
    return std::ranges::any_of(m_mapFurtherViews, [&](const auto& entry) { return entry.second.Id() == view.Id(); });
}

int CScreen::DrawZoom()
{
    if (!m_zoom.IsDrawable())
    {
        return 0;
    }
    const Look& main = m_mapRegions[QV_REGION_MAIN].look;
    const auto paintOutline = [&](const Canvas& canvas, const ViewGeometry& geometry) {
        PaintOutline(canvas, geometry, main.area);
    };
    // The whole picture is shown with the main region's rotation and colour, so the outline marks
    // what that region shows.
    return m_zoom.Draw(Processed(EffectStage::Watermark), {Area{}, main.rotation, main.color},
                       m_bOutlineAsked && m_bOutlineEnabled ? CView::Decorate(paintOutline) : nullptr);
}

int CScreen::DrawFurtherView(CViewSource& source, CView& view)
{
    // A default look is given, so the main region's rotation and colour do not reach a further
    // view.
    return view.IsDrawable() ? view.Draw(source.Render(Processed(EffectStage::Enhancement), view.WindowSize()), {}) : 0;
}

// The visitor may replace a view, as Open does, but must not add or remove one, as that would
// break the loops.
void CScreen::ForEachView(const std::function<void(CView&)>& visit)
{
    for (auto& [number, region] : m_mapRegions)
    {
        visit(region.view);
    }
    std::ranges::for_each(m_vCopies, visit);
    for (auto& [source, view] : m_mapFurtherViews)
    {
        visit(view);
    }
    visit(m_zoom);
}

} // namespace FRAMIX
