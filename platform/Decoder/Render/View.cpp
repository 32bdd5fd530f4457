/*
 * Ties one window to the painter that fills it. Attach replaces the old window only once the new
 * one has opened, and Release closes the window but keeps its id for a later Attach. Draw paints
 * the picture, lets the decoration paint over it and ends the drawing; if that fails, the view is
 * emptied, id included.
 */
#include "Decoder/Render/View.h"

#include "Decoder/Render/Window.h"

namespace FRAMIX
{

CView::CView() = default;
CView::CView(CView&& other) noexcept = default;
CView& CView::operator=(CView&& other) noexcept = default;
CView::~CView() = default;

int CView::Attach(WindowId window, const std::function<void()>& onDamage)
{
    std::unique_ptr<CWindow> opened;
    if (window != kNoWindow)
    {
        opened = std::make_unique<CWindow>();
        if (const int code = opened->Open(window, onDamage); code != 0)
        {
            return code;
        }
    }
    m_uWindow = window;
    m_pWindow = std::move(opened);
    return 0;
}

void CView::Release()
{
    m_pWindow.reset();
    m_painter = {};
}

Size CView::WindowSize() const
{
    // Needs an open window, since the pointer is not tested here.
    return m_pWindow->GetSize();
}

bool CView::IsDamaged() const
{
    return m_pWindow && m_pWindow->IsDamaged();
}

int CView::Draw(const Picture& picture, const Look& look, const Decorate& decorate)
{
    if (!m_pWindow)
    {
        return 0;
    }
    const Canvas& canvas = m_pWindow->BeginDrawing();
    m_painter.Paint(picture, look, canvas);
    if (decorate)
    {
        decorate(canvas, {look.area, look.rotation, {canvas.width, canvas.height}});
    }

    const int code = m_pWindow->EndDrawing();
    if (code != 0)
    {
        *this = CView();
    }
    return code;
}

} // namespace FRAMIX
