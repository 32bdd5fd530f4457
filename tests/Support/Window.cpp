#include "Support/Window.h"

#include "Support/Wait.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Test
{
namespace
{

using Connection = std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)>;

Connection Connect()
{
    Connection connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0)
    {
        throw std::runtime_error("No display: run the tests through scripts/with-display.sh");
    }
    return connection;
}

/// The connection on which this process makes its windows on $DISPLAY's server. It stays open while the process
/// runs: the server gives the number of a client that has left, and with it the same window IDs, to the next client
/// that comes, so a player that still held the ID of a window of ours that is gone would draw in another test's.
xcb_connection_t* WindowConnection()
{
    struct Connections
    {
        std::mutex mutex;
        std::map<std::string, xcb_connection_t*> byDisplay;
        /// Their server has gone. Windows that were made on them still name them.
        std::vector<xcb_connection_t*> broken;
    };
    static auto* const connections = new Connections(); // Never freed, for the reason above.

    const char* const display = std::getenv("DISPLAY");
    const std::scoped_lock lock(connections->mutex);
    xcb_connection_t*& connection = connections->byDisplay[display != nullptr ? display : ""];
    if (connection != nullptr && xcb_connection_has_error(connection) != 0)
    {
        connections->broken.push_back(std::exchange(connection, nullptr));
    }
    if (connection == nullptr)
    {
        connection = Connect().release();
    }
    return connection;
}

/// Owns a reply, which XCB allocates with malloc.
template <typename Reply>
auto Own(Reply* reply)
{
    return std::unique_ptr<Reply, void (*)(void*)>(reply, std::free);
}

/// The reply to a request, or null. An error is dropped, so that none piles up on the shared connection.
template <typename ReplyOf, typename Cookie>
auto Ask(xcb_connection_t* connection, ReplyOf replyOf, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    auto reply = Own(replyOf(connection, cookie, &error));
    std::free(error);
    return reply;
}

/// Also drops the errors of requests that had no reply, such as the destruction of a window that was destroyed.
void AwaitServer(xcb_connection_t* connection)
{
    Ask(connection, xcb_get_input_focus_reply, xcb_get_input_focus(connection));
    while (xcb_generic_event_t* const event = xcb_poll_for_queued_event(connection))
    {
        std::free(event);
    }
}

Picture GrabPixels(xcb_connection_t* connection, xcb_window_t window, uint16_t width, uint16_t height)
{
    const auto request = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0U);
    const auto image = Ask(connection, xcb_get_image_reply, request);
    if (!image)
    {
        return {};
    }

    Picture picture = Picture::Filled(width, height);
    const uint8_t* bgrx = xcb_get_image_data(image.get());
    for (Colour& pixel : picture.pixels)
    {
        pixel = {bgrx[2], bgrx[1], bgrx[0]};
        bgrx += 4;
    }
    return picture;
}

Picture GrabPixels(xcb_connection_t* connection, xcb_window_t window)
{
    const auto geometry = Ask(connection, xcb_get_geometry_reply, xcb_get_geometry(connection, window));
    return geometry ? GrabPixels(connection, window, geometry->width, geometry->height) : Picture();
}

/// Collects the frames that `window` shows until `isEnough` says so of them.
std::vector<int> Watch(const CWindow& window, const std::function<bool(const std::vector<int>&)>& isEnough)
{
    std::vector<int> seen;
    std::ignore = WaitUntil([&] {
        const int number = window.ShownNumber();
        if (number != kNoFrame && (seen.empty() || seen.back() != number))
        {
            seen.push_back(number);
        }
        return !seen.empty() && isEnough(seen);
    });
    return seen;
}

} // namespace

CWindow::CWindow(int width, int height) : m_pConnection(WindowConnection()), m_uId(xcb_generate_id(m_pConnection))
{
    xcb_connection_t* connection = m_pConnection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t values[] = {screen->black_pixel, XCB_BACKING_STORE_ALWAYS};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_uId, screen->root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BACKING_STORE, values);
    xcb_map_window(connection, m_uId);
    AwaitServer(connection);
}

CWindow::CWindow(CWindow&& other) noexcept : m_pConnection(other.m_pConnection), m_uId(std::exchange(other.m_uId, 0)) {}

CWindow::~CWindow()
{
    if (m_uId != 0)
    {
        Destroy();
    }
}

void CWindow::Resize(int width, int height)
{
    const int32_t size[] = {width, height};
    xcb_configure_window(m_pConnection, m_uId, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    AwaitServer(m_pConnection);
}

void CWindow::Expose()
{
    xcb_clear_area(m_pConnection, 1, m_uId, 0, 0, 0, 0);
    AwaitServer(m_pConnection);
}

void CWindow::Destroy()
{
    xcb_destroy_window(m_pConnection, m_uId);
    AwaitServer(m_pConnection);
}

Picture CWindow::Grab() const
{
    return GrabPixels(m_pConnection, m_uId);
}

Picture CWindow::GrabCorner(int width, int height) const
{
    return GrabPixels(m_pConnection, m_uId, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

bool CWindow::WaitForNumber(int number) const
{
    return WaitUntil([&] { return ShownNumber() == number; }) || KeepPicture("awaited " + std::to_string(number));
}

bool CWindow::WaitForAtLeast(int number) const
{
    return WaitUntil([&] { return ShownNumber() >= number; }) ||
           KeepPicture("awaited " + std::to_string(number) + " or later");
}

bool CWindow::KeepPicture(const std::string& why) const
{
    const char* const folder = std::getenv("QV_LOG_DIR");
    const Picture picture = Grab();
    const int shown = ReadLabel(picture).number;
    std::string kept;
    if (folder != nullptr && !picture.pixels.empty())
    {
        kept = std::string(folder) + "/window-" + std::to_string(m_uId) + ".png";
        picture.Save(kept);
    }
    std::fprintf(stderr, "Window %u shows %d, %s. Its picture: %s\n", m_uId, shown, why.c_str(),
                 kept.empty() ? "not kept" : kept.c_str());
    return false;
}

bool CWindow::WaitForMark(int mark) const
{
    return WaitUntil([&] {
        const FrameLabel label = ShownLabel();
        return label.number != kNoFrame && label.mark == mark;
    });
}

std::vector<int> CWindow::WatchUntil(int last) const
{
    return Watch(*this, [&](const std::vector<int>& seen) { return seen.back() == last; });
}

std::vector<int> CWindow::WatchFrames(size_t count) const
{
    return Watch(*this, [&](const std::vector<int>& seen) { return seen.size() >= count; });
}

Picture GrabWindow(uint64_t id)
{
    return GrabPixels(Connect().get(), static_cast<xcb_window_t>(id));
}

} // namespace Test
