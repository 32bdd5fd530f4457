#include "HostSupport/OwnFolder.h"
#include "Support/ChildProcess.h"
#include "Support/MediaFolder.h"
#include "Support/Window.h"

#include <gmock/gmock.h>
#include <xcb/xcb.h>

#include <csignal>

namespace Test
{
namespace
{

using testing::HasSubstr;

/// The wall as a window manager sees it.
class CWall
{
public:
    explicit CWall(Command urls = {}) : m_process(WithProgram(std::move(urls)))
    {
        EXPECT_TRUE(
            WaitUntil([this] { return std::sscanf(m_process.Output().c_str(), "window %u has", &m_uWindow) == 1; }));
        Resize(640, 480);
    }

    ~CWall() { xcb_disconnect(m_pConnection); }

    CChildProcess& Process() { return m_process; }

    /// It is raised too, since the windows of other tests may cover it.
    void Resize(uint32_t width, uint32_t height)
    {
        m_vPlace = {kLeft, 0, width, height, XCB_STACK_MODE_ABOVE};
        Place();
    }

    /// Waits until the tiles of a grid of two by two show these cameras, row by row.
    bool Shows(const std::vector<int>& marks)
    {
        return WaitUntil([&] {
            Place();
            const Picture wall = GrabWindow(m_uWindow);
            const int width = wall.width / 2;
            const int height = wall.height / 2;
            std::vector<int> shown;
            for (int tile = 0; tile < std::ssize(marks) && wall.width == static_cast<int>(m_vPlace[2]); ++tile)
            {
                shown.push_back(ReadLabel(wall.Crop(tile % 2 * width, tile / 2 * height, width, height)).mark);
            }
            return shown == marks;
        });
    }

    void Close()
    {
        xcb_client_message_event_t message{
            .response_type = XCB_CLIENT_MESSAGE, .format = 32, .window = m_uWindow, .type = Atom("WM_PROTOCOLS")};
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        xcb_send_event(m_pConnection, 0, m_uWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_pConnection);
    }

private:
    static constexpr uint32_t kLeft = 1000;

    static Command WithProgram(Command arguments)
    {
        arguments.insert(arguments.begin(), DistPath("wall"));
        return arguments;
    }

    void Place()
    {
        xcb_configure_window(m_pConnection, m_uWindow,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                             m_vPlace.data());
        xcb_flush(m_pConnection);
    }

    xcb_atom_t Atom(std::string_view name)
    {
        const auto request = xcb_intern_atom(m_pConnection, 0, static_cast<uint16_t>(name.size()), name.data());
        const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> reply(
            xcb_intern_atom_reply(m_pConnection, request, nullptr), std::free);
        return reply->atom;
    }

    CChildProcess m_process;
    xcb_connection_t* m_pConnection = xcb_connect(nullptr, nullptr);
    xcb_window_t m_uWindow = 0;
    std::vector<uint32_t> m_vPlace;
};

TEST(Wall, ShowsTheFolderInAGridThatFollowsItsWindowUntilThatIsClosed)
{
    CMediaFolder media;
    media.AddCamera(10, {.mark = 10});
    media.AddCamera(2, {.codec = Codec::H265, .mark = 2});
    media.AddCamera(1, {.mark = 1});
    media.SetZone("+01:00");

    CWall wall;
    EXPECT_TRUE(wall.Shows({1, 2, 10}));
    wall.Resize(400, 600);
    EXPECT_TRUE(wall.Shows({1, 2, 10}));
    wall.Close();
    EXPECT_EQ(wall.Process().Wait(), 0);
    EXPECT_EQ(wall.Process().Errors(), "");
}

TEST(Wall, NamesAFailedUrlWithoutItsPasswordAndEndsOnASignal)
{
    CMediaFolder media;
    media.AddCamera(1, {.mark = 1});

    CWall wall({"rtsp://local/1", "rtsp://admin:s3cret@local/7", "rtsp://local/1"});
    EXPECT_TRUE(wall.Shows({1, 0, 1}));
    EXPECT_TRUE(WaitUntil([&] { return wall.Process().Output().find("failed") != std::string::npos; }));
    wall.Process().Signal(SIGTERM);
    EXPECT_EQ(wall.Process().Wait(), 0);
    EXPECT_THAT(wall.Process().Output(), HasSubstr("tile 2 (local/7) failed"));
}

} // namespace
} // namespace Test
