/*
 * Opens an X window for drawing, lends out a canvas of its present size and puts that canvas on
 * the window. Open must succeed before BeginDrawing, and BeginDrawing must come before EndDrawing,
 * since it makes the image that is put. Size and damage pass through `m_news`, which is registered
 * with the display for as long as the window is watched.
 */
#include "Decoder/Render/Window.h"

#include "Decoder/Codes.h"

#include <utility>

namespace FRAMIX
{
namespace
{

constexpr uint8_t kTrueColorDepth = 24;
constexpr uint8_t kTrueColorWithAlphaDepth = 32;

} // namespace

CWindow::~CWindow()
{
    if (!m_pDisplay)
    {
        return;
    }
    // Still unset when Open gave up before it reached the context.
    if (m_target.context != XCB_NONE)
    {
        xcb_free_gc(m_pDisplay->Connection(), m_target.context);
    }
    m_pDisplay->Unwatch(m_target.window, m_news);
}

int CWindow::Open(WindowId window, std::function<void()> onDamage)
{
    if (!std::in_range<xcb_window_t>(window))
    {
        return kErrorWindow;
    }
    m_pDisplay = CDisplay::Acquire();
    if (!m_pDisplay)
    {
        return kErrorDisplay;
    }
    xcb_connection_t* const connection = m_pDisplay->Connection();
    m_target.window = static_cast<xcb_window_t>(window);
    m_news.onDamage = std::move(onDamage);

    // Watching first, no resize is missed; one that the display has told of meanwhile is the newer word.
    m_pDisplay->Watch(m_target.window, m_news);
    const XcbPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, m_target.window), nullptr));
    if (!geometry || (geometry->depth != kTrueColorDepth && geometry->depth != kTrueColorWithAlphaDepth))
    {
        return FailureCode();
    }
    Size unknown;
    // Fills in the size only while it has its default value: if 800x600 was noted before a reply
    // of 640x480, 800x600 stays.
    m_news.size.compare_exchange_strong(unknown, {geometry->width, geometry->height});

    m_target.depth = geometry->depth;
    m_target.context = xcb_generate_id(connection);
    const bool created =
        m_pDisplay->Succeeded(xcb_create_gc_checked(connection, m_target.context, m_target.window, 0, nullptr));
    return created ? 0 : FailureCode();
}

const Canvas& CWindow::BeginDrawing()
{
    // Cleared before the size is read, so that a resize from here on marks the window again
    // instead of having its mark wiped out.
    m_news.damaged = false;
    const Size size = GetSize();
    if (!m_image || size != Size{m_image->GetCanvas().width, m_image->GetCanvas().height})
    {
        m_image.emplace(*m_pDisplay, size);
    }
    return m_image->GetCanvas();
}

int CWindow::EndDrawing()
{
    return m_image->Put(m_target) ? 0 : FailureCode();
}

int CWindow::FailureCode() const
{
    // A broken connection makes calls on a good window fail too, so the display is asked first.
    return m_pDisplay->IsBroken() ? kErrorDisplay : kErrorWindow;
}

} // namespace FRAMIX
