#pragma once

#include "Decoder/Paint/TextPainter.h"
#include "Decoder/Render/Hooks.h"
#include "Decoder/Render/View.h"
#include "Decoder/Types.h"
#include "Runtime/Mutex.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FRAMIX
{

/// The windows of one stream or file, and the picture that they show.
///
/// Any thread may call it. A change is drawn before the call returns. An `int` result is 0 or an `ErrorCode`, and a
/// refusal changes nothing. Between `Close` and `Open` it keeps its settings, and holds nothing of the display.
class CScreen
{
public:
    // For the engine

    /// `onDamage` is called from the display's thread when a window needs `RepairDamage`. It must not wait.
    int Open(WindowId mainWindow, const std::string& fontPath, std::function<void()> onDamage);
    /// Forgets the picture, the main window and its copies.
    void Close();
    /// Answers the code of a window that has just been lost; the others are drawn all the same.
    int Show(const Picture& picture);
    int RepairDamage();
    /// The size of the main window where only it shows the picture, as it is: a picture of that size is drawn as the
    /// window would draw a larger one, unless it has a watermark. Nothing where another window, a region, a look, an
    /// effect or an overlay needs more.
    std::optional<Size> SoleWindowSize() const;

    // Windows and regions

    int SetMainWindow(WindowId window);
    /// Gives the main window if there is none, else a copy of it.
    int AddWindow(WindowId window);
    /// Without a window the region stays where it is, and so does region 0 always.
    int SetRegion(int region, const Area& area, WindowId window);
    int RemoveRegion(int region);
    int SetRotation(int region, int rotation);
    int SetColor(const COLOR_PARAM& color);
    /// Without a window the zoom ends.
    int SetZoom(WindowId window, bool outline);
    void EnableZoomOutline(bool enable);
    void EnableOverlays(bool enable);

    // Effects. They stay until they are removed, also across `Close`.

    /// Null empties the stage.
    void SetEffect(EffectStage stage, std::shared_ptr<CPictureEffect> effect);
    void AddOverlay(std::shared_ptr<COverlay> overlay);
    /// Shows what `source` makes in a window, or moves it there. A region in that window gives way meanwhile.
    int SetView(const std::shared_ptr<CViewSource>& source, WindowId window);
    /// Nothing is drawn in its window after the call.
    void RemoveView(const std::shared_ptr<CViewSource>& source);
    /// Runs the effects on the shown picture again, and draws it.
    int Redraw();

    /// The shown picture as it leaves `stage`; nothing before the first.
    std::optional<Picture> Shown(EffectStage stage = EffectStage::Watermark);
    /// What `source` makes of it, at the size of its window, or without one at the picture's.
    std::optional<Picture> ShownBy(const std::shared_ptr<CViewSource>& source);
    /// Paints in the font of the last `Open`. It is for the hooks, and only while the screen is calling them.
    CTextPainter& TextPainter() { return m_text; }

private:
    static constexpr size_t kStageCount = static_cast<size_t>(EffectStage::Count);

    struct Region
    {
        CView view;
        Look look;
    };

    int ChangeRegion(int64_t region, const std::function<void(Region&)>& change);

    // These need `m_mtxScreen`.
    int Attach(CView& view, WindowId window);
    Picture Processed(EffectStage stage);
    std::optional<Size> FindSoleWindowSize() const;
    /// Whether a region, a further window, a look, an effect or an overlay needs the picture at its decoded size.
    bool NeedsDecodedSize() const;
    /// Gives a picture that was made smaller back its decoded size.
    void RestoreDecoded();
    int DrawAll();
    int DrawRegion(int number, CView& view, const Look& look);
    bool IsTakenByFurtherView(const CView& view) const;
    int DrawZoom();
    int DrawFurtherView(CViewSource& source, CView& view);
    void ForEachView(const std::function<void(CView&)>& visit);

    mutable CMutex m_mtxScreen{ELockRank::Screen}; ///< Guards all members.
    std::function<void()> m_onDamage;              ///< Empty while closed.
    CTextPainter m_text;

    std::optional<Picture> m_decoded;
    std::vector<Picture> m_vProcessed; ///< What the first stages have made of `m_decoded`, as far as it was needed.

    std::map<int, Region> m_mapRegions;
    std::vector<CView> m_vCopies; ///< Further windows that show region 0.
    CView m_zoom;
    bool m_bOutlineAsked = false;
    bool m_bOutlineEnabled = true;
    bool m_bOverlaysEnabled = true;

    std::array<std::shared_ptr<CPictureEffect>, kStageCount> m_effects;
    std::vector<std::shared_ptr<COverlay>> m_vOverlays;
    std::map<std::shared_ptr<CViewSource>, CView> m_mapFurtherViews;
};

} // namespace FRAMIX
