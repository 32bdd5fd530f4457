// Every other test judges by these helpers, so they must not see what is not there.

#include "Support/Clip.h"
#include "Support/Ffmpeg.h"
#include "Support/FrameLabel.h"
#include "Support/Window.h"

#include <gmock/gmock.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace Test
{
namespace
{

using testing::Each;

TEST(Fixtures, HoldTheirFramesInOrderWithKeyFramesWhereAsked)
{
    // The recipes vary codec, B-frames, GOP length, sound, container and size, so that a fixture
    // that fails in one combination is caught here and not in a test that relies on it.
    const ClipRecipe recipes[] = {
        {.gop = 10, .frames = 30, .mark = 1, .sound = Sound::ALaw},
        {.bFrames = 2, .gop = 10, .frames = 30, .mark = 2, .sound = Sound::Aac, .container = "ts"},
        {.codec = Codec::H265, .bFrames = 3, .gop = 7, .frames = 30, .width = 64, .height = 64, .mark = 255},
        {.gop = 1, .frames = 30, .paddedFrameSize = 50'000},
    };
    for (const ClipRecipe& recipe : recipes)
    {
        const std::string path = ClipPath(recipe);
        const DecodedVideo video = DecodeFile(path);
        EXPECT_EQ(video.numbers, Numbers(0, recipe.frames - 1));
        // Each() also holds for an empty list, so this says something because the numbers were
        // compared in full just before.
        EXPECT_THAT(video.marks, Each(recipe.mark));
        EXPECT_EQ(video.complaints, "");
        // For the last recipe this asks for 28 times 50'000, so at least 1'400'000 bytes; two of
        // the 30 frames may fall short.
        EXPECT_GE(std::ssize(ReadFile(path)), recipe.paddedFrameSize * (recipe.frames - 2));

        const std::string types = Probe(path, "frame=pict_type");
        // A key frame opens each GOP, also a short last one, hence the rounding up: 30 frames in
        // GOPs of 7 give 36 / 7 = 5, at 0, 7, 14, 21 and 28.
        EXPECT_EQ(std::ranges::count(types, 'I'), (recipe.frames + recipe.gop - 1) / recipe.gop);
        EXPECT_EQ(types.find('B') != std::string::npos, recipe.bFrames > 0);
    }
}

TEST(Fixtures, LabelsSurviveScalingAndJpegButNotDamage)
{
    const CTempFolder folder;
    const std::string jpeg = folder.PathOf("frame.jpg");
    // Two seconds at 25 frames per second lead to frame 50, and the mark must come through the
    // scaling as well.
    RunFfmpegOrThrow({"-i", ClipPath({.mark = 9}), "-ss", "2", "-frames:v", "1", "-s", "53x37", "-q:v", "20", jpeg});
    EXPECT_EQ(ReadLabel(Picture::Load(jpeg)), (FrameLabel{50, 9}));

    Picture torn = DrawLabel({50, 9});
    // One wrong pixel must make the label unreadable rather than yield some other number.
    torn.At(7, 1) = kWhite;
    for (const Picture& picture : {torn, Picture{}, Picture::Filled(64, 64, kBlack), Picture::Filled(64, 64, kWhite)})
    {
        EXPECT_EQ(ReadLabel(picture).number, kNoFrame);
    }
    // Junk has to raise a complaint, or the tests that expect none would prove nothing.
    EXPECT_NE(DecodeBytes(Bytes(1000, 7)).complaints, "");

    const std::string still = ClipPath({.frames = 5, .still = Picture::Filled(2, 2, kRed)});
    EXPECT_EQ(DecodeFile(still).numbers.size(), 5U);
    EXPECT_TRUE(Picture::Load(still).AtFraction(0.5, 0.5).IsNear(kRed));
}

// Draws as another program would, over a connection of its own that knows the window by its ID
// alone.
void PaintWhite(const CWindow& window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const auto drawable = static_cast<xcb_drawable_t>(window.Id());
    const xcb_gcontext_t context = xcb_generate_id(connection);
    const uint32_t white = 0xFFFFFF;
    // Larger than the windows painted here; the X server clips it to the drawable.
    const xcb_rectangle_t all{0, 0, 1000, 1000};
    xcb_create_gc(connection, context, drawable, XCB_GC_FOREGROUND, &white);
    // Waiting for the check means that the server has dealt with the fill before this returns, so
    // that a Grab() that follows sees it. The result is null on success, which free() accepts.
    std::free(xcb_request_check(connection, xcb_poly_fill_rectangle_checked(connection, drawable, context, 1, &all)));
    xcb_disconnect(connection);
}

TEST(Window, KeepsItsPixelsUnderAnother)
{
    CWindow window(40, 30);
    const CWindow cover(100, 100);
    window.Resize(60, 50);
    PaintWhite(window);
    EXPECT_EQ(window.Grab(), Picture::Filled(60, 50, kWhite));
    EXPECT_EQ(cover.Grab(), Picture::Filled(100, 100, kBlack));

    window.Expose();
    EXPECT_EQ(window.Grab(), Picture::Filled(60, 50, kBlack));
    window.Destroy();
    EXPECT_TRUE(window.Grab().IsEmpty());
}

// The X server gives the number of a client that has left, and with it the IDs that it made first, to the next one.
TEST(Window, ItsIdNamesNoOtherProgramsWindowOnceItIsGone)
{
    uint64_t gone = 0;
    {
        const CWindow window;
        gone = window.Id();
    }
    xcb_connection_t* const next = xcb_connect(nullptr, nullptr);
    EXPECT_NE(xcb_generate_id(next), gone);
    xcb_disconnect(next);
}

} // namespace
} // namespace Test
