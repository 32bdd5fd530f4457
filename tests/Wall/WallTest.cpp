#include "HostSupport/OwnFolder.h"
#include "RtspServer/RtspServer.h"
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

    /// Waits until a tile of a grid of two by two shows a white text on black.
    bool HasCaption(int tile)
    {
        return WaitUntil([&] {
            Place();
            const Picture wall = GrabWindow(m_uWindow);
            const int width = wall.width / 2;
            const int height = wall.height / 2;
            const Picture shown = wall.Crop(tile % 2 * width, tile / 2 * height, width, height);
            return std::ranges::any_of(shown.pixels, [](Colour pixel) { return pixel == kWhite; }) &&
                   std::ranges::all_of(shown.pixels, [](Colour pixel) { return pixel == kWhite || pixel == kBlack; });
        });
    }

    /// The number of the frame in a wall of one tile.
    int Frame()
    {
        Place();
        return ReadLabel(GrabWindow(m_uWindow)).number;
    }

    /// Answers what the wall says of the key, once it has acted on it.
    std::string Press(xcb_keysym_t key)
    {
        const xcb_key_press_event_t event{.response_type = XCB_KEY_PRESS, .detail = CodeOf(key), .event = m_uWindow};
        const auto reports = [this] {
            const std::string output = m_process.Output();
            return std::pair(std::ranges::count(output, '>'), output.substr(output.rfind('>') + 1));
        };
        const auto before = reports().first;
        xcb_send_event(m_pConnection, 0, m_uWindow, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&event));
        xcb_flush(m_pConnection);
        EXPECT_TRUE(WaitUntil([&] { return reports().first > before; }));
        return reports().second;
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

    xcb_keycode_t CodeOf(xcb_keysym_t key)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_pConnection);
        const auto request =
            xcb_get_keyboard_mapping(m_pConnection, setup->min_keycode, setup->max_keycode - setup->min_keycode);
        const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> reply(
            xcb_get_keyboard_mapping_reply(m_pConnection, request, nullptr), std::free);
        const xcb_keysym_t* keys = xcb_get_keyboard_mapping_keysyms(reply.get());
        xcb_keycode_t code = setup->min_keycode;
        while (keys[(code - setup->min_keycode) * reply->keysyms_per_keycode] != key)
        {
            ++code;
        }
        return code;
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

TEST(Wall, ShowsANetworkCameraNamesAFailedUrlWithoutItsPasswordAndEndsOnASignal)
{
    CMediaFolder media;
    media.AddCamera(1, {.mark = 1});
    const CRtspServer camera({.clip = {.frames = 1500, .mark = 2}});

    CWall wall({"rtsp://local/1", "rtsp://admin:s3cret@local/7", camera.Url()});
    EXPECT_TRUE(wall.Shows({1, 0, 2}));
    EXPECT_TRUE(WaitUntil([&] { return wall.Process().Output().find("failed") != std::string::npos; }));
    EXPECT_TRUE(wall.HasCaption(1));
    wall.Process().Signal(SIGTERM);
    EXPECT_EQ(wall.Process().Wait(), 0);
    EXPECT_THAT(wall.Process().Output(), HasSubstr("tile 2 (local/7) failed"));
}

TEST(Wall, SteersARecordingByTheKeysOfItsHelp)
{
    constexpr xcb_keysym_t kLeft = 0xFF51, kUp = 0xFF52, kRight = 0xFF53, kDown = 0xFF54;
    CMediaFolder media;
    media.AddCamera(3, {.frames = 3000, .creationTime = "2031-05-06T07:08:09Z"});
    CWall wall({"--recording", "3"});
    const auto shows = [&](int frame) { return WaitUntil([&] { return wall.Frame() == frame; }); };
    ASSERT_TRUE(WaitUntil([&] { return wall.Frame() > 0; }));
    EXPECT_THAT(wall.Process().Output(), HasSubstr("pause"));

    EXPECT_THAT(wall.Press(kUp), HasSubstr("2 times"));
    wall.Press(kDown);
    EXPECT_THAT(wall.Press(kDown), HasSubstr("0.5 times"));
    EXPECT_THAT(wall.Press('n'), HasSubstr("1 times"));

    EXPECT_THAT(wall.Press(' '), HasSubstr("paused"));
    EXPECT_THAT(wall.Press(kDown), HasSubstr("refused with 0x0e410007: not now: an earlier order still runs, or play"));
    int paused = kNoFrame;
    ASSERT_TRUE(WaitUntil([&] { return (paused = wall.Frame()) != kNoFrame; }));
    const int sought = (paused / 25 + 10) * 25;
    wall.Press(kRight);
    ASSERT_TRUE(shows(sought - 125));
    wall.Press(kRight);
    ASSERT_TRUE(shows(sought));
    EXPECT_THAT(wall.Press('.'), HasSubstr("stepping, forward"));
    ASSERT_TRUE(shows(sought + 1));
    EXPECT_THAT(wall.Press(','), HasSubstr("stepping, backward"));
    wall.Press(',');
    ASSERT_TRUE(shows(sought - 1));
    wall.Press(kLeft);
    ASSERT_TRUE(shows(sought - 150));

    wall.Press(' ');
    ASSERT_TRUE(WaitUntil([&] { return wall.Frame() > sought - 150; }));
    EXPECT_THAT(wall.Press('r'), HasSubstr("backward"));
    EXPECT_TRUE(WaitUntil([&] { return wall.Frame() == std::clamp(wall.Frame(), 0, sought - 160); }));
    wall.Close();
    EXPECT_EQ(wall.Process().Wait(), 0);
}

TEST(Wall, SaysWhenARecordingHasReachedEitherEndInPlayAndInSteps)
{
    constexpr int kFrames = 10;
    CMediaFolder media;
    media.AddCamera(3, {.frames = kFrames, .creationTime = "2031-05-06T07:08:09Z"});
    CWall wall({"--recording", "3"});
    const auto told = [&](const std::string& end) {
        const std::string output = wall.Process().Output();
        const std::string text = "recording of camera 3) has reached the " + end + "\n";
        std::ptrdiff_t count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        {
            ++count;
        }
        return count;
    };
    const auto stepUntilTold = [&](xcb_keysym_t key, const std::string& end, std::ptrdiff_t times) {
        for (int press = 0; press <= kFrames && told(end) < times; ++press)
        {
            wall.Press(key);
        }
        return WaitUntil([&] { return told(end) == times; });
    };
    EXPECT_TRUE(WaitUntil([&] { return told("end") == 1; }));
    EXPECT_THAT(wall.Press('r'), HasSubstr("playing, backward"));
    EXPECT_TRUE(WaitUntil([&] { return told("beginning") == 1; }));
    EXPECT_TRUE(stepUntilTold('.', "end", 2));
    EXPECT_TRUE(stepUntilTold(',', "beginning", 2));
    wall.Close();
    EXPECT_EQ(wall.Process().Wait(), 0);
}

} // namespace
} // namespace Test
