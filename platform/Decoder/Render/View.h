#pragma once

#include "Decoder/Picture.h"
#include "Decoder/Render/Geometry.h"
#include "Decoder/Render/Painter.h"
#include "Decoder/Types.h"

#include <functional>
#include <memory>

namespace FRAMIX
{

class CWindow;

/// A place where pictures are drawn: a host's window, or none. Not thread-safe.
class CView
{
public:
    using Decorate = std::function<void(const Canvas& canvas, const ViewGeometry& geometry)>;

    CView();
    CView(CView&& other) noexcept;
    CView& operator=(CView&& other) noexcept;
    ~CView();

    WindowId Id() const { return m_uWindow; }

    /// Moves the view to `window`, unless that is no good. Answers 0 or the code.
    [[nodiscard]] int Attach(WindowId window, const std::function<void()>& onDamage);
    /// Lets go of the display and the buffers, and remembers the window.
    void Release();

    bool IsDrawable() const { return m_pWindow != nullptr; }
    /// Of a drawable view.
    Size WindowSize() const;
    /// Whether the window has been exposed or resized since it was drawn.
    bool IsDamaged() const;

    /// Draws if it is drawable. A window that has gone answers its code once, and is given up.
    [[nodiscard]] int Draw(const Picture& picture, const Look& look, const Decorate& decorate = {});

private:
    WindowId m_uWindow = kNoWindow;
    std::unique_ptr<CWindow> m_pWindow;
    CPainter m_painter;
};

} // namespace FRAMIX
