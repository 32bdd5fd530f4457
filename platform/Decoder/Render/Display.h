#pragma once

#include "Decoder/Render/Geometry.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace FRAMIX
{

struct XcbDeleter
{
    void operator()(void* reply) const { std::free(reply); }
};

/// Owns a reply, an event or an error.
template <typename T>
using XcbPtr = std::unique_ptr<T, XcbDeleter>;

/// What the display has told about a window.
struct WindowNews
{
    // Written on the display's thread, and read and reset without a lock by whoever draws.
    std::atomic<Size> size;
    std::atomic<bool> damaged = false; ///< Exposed, resized or destroyed. Whoever draws resets it.
    std::function<void()> onDamage;    ///< Called on the display's thread.
};

/// The layer's own connection to the X server, with the thread that takes its events. All windows share one, because a
/// server takes fewer clients than there may be players. It closes with its last window.
class CDisplay
{
public:
    /// Null when there is no display.
    static std::shared_ptr<CDisplay> Acquire();

    explicit CDisplay(xcb_connection_t* connection);
    ~CDisplay();

    xcb_connection_t* Connection() const { return m_pConnection; }
    bool IsBroken() const { return xcb_connection_has_error(m_pConnection) != 0; }
    /// Waits for the server's answer to a checked request.
    [[nodiscard]] bool Succeeded(xcb_void_cookie_t request) const;

    /// Keeps `news` up to date until `Unwatch`, which waits for a running `onDamage`.
    void Watch(xcb_window_t window, WindowNews& news);
    void Unwatch(xcb_window_t window, const WindowNews& news);

private:
    void TakeEvents();
    void SelectEvents(xcb_window_t window, uint32_t mask);
    void NoteDamage(xcb_window_t window);
    void NoteSize(xcb_window_t window, Size size);

    xcb_connection_t* const m_pConnection;

    CMutex m_mtxWatches{ELockRank::DisplayWatches};
    std::multimap<xcb_window_t, WindowNews*> m_mapWatches QV_GUARDED_BY(m_mtxWatches);

    XRT_Thread m_thread;
};

} // namespace FRAMIX
