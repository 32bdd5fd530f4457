/*
 * Shares one X connection among all windows and turns its events into news for those who watch a
 * window. `Acquire` hands out the living connection or opens one with a thread, which loops in
 * `TakeEvents` and passes exposure, destruction and size changes on under the watch lock. The map
 * holds bare pointers, so `Unwatch` must come before a `WindowNews` ends.
 */
#include "Decoder/Render/Display.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

#include <sys/socket.h>

namespace FRAMIX
{
namespace
{

/// The top bit of an event's type says that a client has sent it.
constexpr uint8_t kEventTypeMask = 0x7F;

// The flag is set first, so a drawer woken by the callback finds it. Callers hold the watch lock,
// so `onDamage` must not call `Watch` or `Unwatch`.
void Damage(WindowNews& news)
{
    news.damaged = true;
    if (news.onDamage)
    {
        news.onDamage();
    }
}

} // namespace

std::shared_ptr<CDisplay> CDisplay::Acquire()
{
    static CMutex mtxShared{ELockRank::DisplayShared};
    std::weak_ptr<CDisplay>& shared = Base::singleton<std::weak_ptr<CDisplay>>::instance();

    const CScopedLock lock(mtxShared);
    std::shared_ptr<CDisplay> display = shared.lock();
    if (!display || display->IsBroken())
    {
        display = std::make_shared<CDisplay>(xcb_connect(nullptr, nullptr));
        // The thread gets a plain reference, since a shared one would keep the display alive for
        // good. `shared` is set only after success, so a failure is tried anew next time.
        if (display->IsBroken() || !display->m_thread.Start("qv-display", [&self = *display] { self.TakeEvents(); }))
        {
            return nullptr;
        }
        shared = display;
    }
    return display;
}

CDisplay::CDisplay(xcb_connection_t* connection) : m_pConnection(connection) {}

CDisplay::~CDisplay()
{
    // The last owner must not let go on the display's thread, which would then wait for itself.
    if (m_thread.IsJoinable())
    {
        // The end of the socket is the one thing that wakes a thread which waits for events.
        shutdown(xcb_get_file_descriptor(m_pConnection), SHUT_RD);
        m_thread.Join();
    }
    xcb_disconnect(m_pConnection);
}

bool CDisplay::Succeeded(xcb_void_cookie_t request) const
{
    const XcbPtr<xcb_generic_error_t> error(xcb_request_check(m_pConnection, request));
    // A broken connection can also yield no error object, so it is asked about separately.
    return !error && !IsBroken();
}

void CDisplay::Watch(xcb_window_t window, WindowNews& news)
{
    const CScopedLock lock(m_mtxWatches);
    m_mapWatches.emplace(window, &news);
    SelectEvents(window, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void CDisplay::Unwatch(xcb_window_t window, const WindowNews& news)
{
    const CScopedLock lock(m_mtxWatches);
    std::erase_if(m_mapWatches, [&](const auto& watch) { return watch.second == &news; });
    // Several watchers may share a window, and the mask is one for the whole connection, so it is
    // cleared only after the last.
    if (!m_mapWatches.contains(window))
    {
        SelectEvents(window, XCB_EVENT_MASK_NO_EVENT);
    }
}

void CDisplay::SelectEvents(xcb_window_t window, uint32_t mask)
{
    // Each client has a mask of its own, so the host's stays as it is.
    xcb_change_window_attributes(m_pConnection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_pConnection);
}

void CDisplay::TakeEvents()
{
    // A null event means that the connection has failed or was shut down, and ends the thread.
    while (const XcbPtr<xcb_generic_event_t> event{xcb_wait_for_event(m_pConnection)})
    {
        switch (event->response_type & kEventTypeMask)
        {
        case XCB_EXPOSE:
            NoteDamage(reinterpret_cast<const xcb_expose_event_t&>(*event).window);
            break;
        case XCB_DESTROY_NOTIFY:
            NoteDamage(reinterpret_cast<const xcb_destroy_notify_event_t&>(*event).window);
            break;
        case XCB_CONFIGURE_NOTIFY:
        {
            const auto& change = reinterpret_cast<const xcb_configure_notify_event_t&>(*event);
            NoteSize(change.window, {change.width, change.height});
            break;
        }
        default:
            break;
        }
    }
}

void CDisplay::NoteDamage(xcb_window_t window)
{
    const CScopedLock lock(m_mtxWatches);
    for (auto [watch, end] = m_mapWatches.equal_range(window); watch != end; ++watch)
    {
        Damage(*watch->second);
    }
}

void CDisplay::NoteSize(xcb_window_t window, Size size)
{
    const CScopedLock lock(m_mtxWatches);
    for (auto [watch, end] = m_mapWatches.equal_range(window); watch != end; ++watch)
    {
        // A mere move also brings this event: 640x480 after 640x480 changes nothing, while 800x600
        // counts as damage.
        if (watch->second->size.exchange(size) != size)
        {
            Damage(*watch->second);
        }
    }
}

} // namespace FRAMIX
