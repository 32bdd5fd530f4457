#pragma once

#include "Decoder/Paint/TextPainter.h"
#include "Decoder/Render/Hooks.h"
#include "Decoder/Render/View.h"
#include "Decoder/Types.h"
#include "Runtime/Mutex.h"

#include <array>
#include <atomic>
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
/// Any thread may call it. A change is drawn before the call returns, unless a picture waits to be shown: that picture
/// is drawn with it. An `int` result is 0 or an `ErrorCode`, and a refusal changes nothing. Between `Close` and `Open`
/// it keeps its settings, and holds nothing of the display.
class CScreen
{
public:
    // For the engine

    /// `onDamage` is called from the display's thread when a window needs `RepairDamage`. It must not wait.
    [[nodiscard]] int Open(WindowId mainWindow, const std::string& fontPath, std::function<void()> onDamage);
    /// Forgets the picture, the main window and its copies.
    void Close();
    /// Answers the code of a window that has just been lost; the others are drawn all the same.
    [[nodiscard]] int Show(const Picture& picture);
    [[nodiscard]] int RepairDamage();
    /// The size of the main window where only it shows the picture, as it is: a picture of that size is drawn as the
    /// window would draw a larger one, unless it has a watermark. Nothing where another window, a region, a look, an
    /// effect or an overlay needs more.
    std::optional<Size> SoleWindowSize() const;

    // Windows and regions

    [[nodiscard]] int SetMainWindow(WindowId window);
    /// Gives the main window if there is none, else a copy of it.
    [[nodiscard]] int AddWindow(WindowId window);
    /// Without a window the region stays where it is, and so does region 0 always.
    [[nodiscard]] int SetRegion(int region, const Area& area, WindowId window);
    [[nodiscard]] int RemoveRegion(int region);
    [[nodiscard]] int SetRotation(int region, int rotation);
    [[nodiscard]] int SetColor(const COLOR_PARAM& color);
    /// Without a window the zoom ends.
    [[nodiscard]] int SetZoom(WindowId window, bool outline);
    void EnableZoomOutline(bool enable);
    void EnableOverlays(bool enable);

    // Effects. They stay until they are removed, also across `Close`.

    /// Null empties the stage.
    void SetEffect(EffectStage stage, std::shared_ptr<CPictureEffect> effect);
    void AddOverlay(std::shared_ptr<COverlay> overlay);
    /// Shows what `source` makes in a window, or moves it there. A region in that window gives way meanwhile.
    [[nodiscard]] int SetView(const std::shared_ptr<CViewSource>& source, WindowId window);
    /// Nothing is drawn in its window after the call.
    void RemoveView(const std::shared_ptr<CViewSource>& source);
    /// Runs the effects on the shown picture again, and draws it.
    [[nodiscard]] int Redraw();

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

    [[nodiscard]] int ChangeRegion(int64_t region, const std::function<void(Region&)>& change);

    [[nodiscard]] int Attach(CView& view, WindowId window) QV_REQUIRES(m_mtxScreen);
    Picture Processed(EffectStage stage) QV_REQUIRES(m_mtxScreen);
    std::optional<Size> FindSoleWindowSize() const QV_REQUIRES(m_mtxScreen);
    /// Whether a region, a further window, a look, an effect or an overlay needs the picture at its decoded size.
    bool NeedsDecodedSize() const QV_REQUIRES(m_mtxScreen);
    /// Gives a picture that was made smaller back its decoded size.
    void RestoreDecoded() QV_REQUIRES(m_mtxScreen);
    [[nodiscard]] int DrawAll() QV_REQUIRES(m_mtxScreen);
    /// Draws the settings on the shown picture, unless a picture that waits will be drawn with them.
    [[nodiscard]] int DrawSettings() QV_REQUIRES(m_mtxScreen);
    /// Draws a change that holds whatever the drawing answers: the next picture tells of a window that fails.
    void DrawChange() QV_REQUIRES(m_mtxScreen);
    [[nodiscard]] int DrawRegion(int number, CView& view, const Look& look) QV_REQUIRES(m_mtxScreen);
    bool IsTakenByFurtherView(const CView& view) const QV_REQUIRES(m_mtxScreen);
    [[nodiscard]] int DrawZoom() QV_REQUIRES(m_mtxScreen);
    [[nodiscard]] int DrawFurtherView(CViewSource& source, CView& view) QV_REQUIRES(m_mtxScreen);
    void ForEachView(const std::function<void(CView&)>& visit) QV_REQUIRES(m_mtxScreen);

    mutable CMutex m_mtxScreen{ELockRank::Screen}; ///< Guards all members but `m_nWaitingPictures`.
    std::function<void()> m_onDamage;              ///< Empty while closed.
    CTextPainter m_text QV_GUARDED_BY(m_mtxScreen);

    std::optional<Picture> m_decoded QV_GUARDED_BY(m_mtxScreen);
    /// What the first stages have made of `m_decoded`, as far as it was needed.
    std::vector<Picture> m_vProcessed QV_GUARDED_BY(m_mtxScreen);

    std::map<int, Region> m_mapRegions QV_GUARDED_BY(m_mtxScreen);
    std::vector<CView> m_vCopies QV_GUARDED_BY(m_mtxScreen); ///< Further windows that show region 0.
    CView m_zoom QV_GUARDED_BY(m_mtxScreen);
    bool m_bOutlineAsked QV_GUARDED_BY(m_mtxScreen) = false;
    bool m_bOutlineEnabled QV_GUARDED_BY(m_mtxScreen) = true;
    bool m_bOverlaysEnabled QV_GUARDED_BY(m_mtxScreen) = true;

    std::array<std::shared_ptr<CPictureEffect>, kStageCount> m_effects QV_GUARDED_BY(m_mtxScreen);
    std::vector<std::shared_ptr<COverlay>> m_vOverlays QV_GUARDED_BY(m_mtxScreen);
    std::map<std::shared_ptr<CViewSource>, CView> m_mapFurtherViews QV_GUARDED_BY(m_mtxScreen);

    /// The calls of `Show` that wait for `m_mtxScreen`. A host that changes settings without pause would otherwise
    /// keep the pictures from the screen, each change drawing all that a picture draws.
    std::atomic<int> m_nWaitingPictures{0};
};

} // namespace FRAMIX
