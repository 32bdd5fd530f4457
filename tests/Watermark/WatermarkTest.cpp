/*
 * Runs a player against a simulated host and checks a text watermark from both ends: in the pixels
 * of the player's window, and in the video packs of the stream handed to the host. The tests pass
 * a JSON setting to the player, before or during play, then start live video, a recording or a
 * file and wait for pictures, blocks or a status before looking. One fixed setting of magenta
 * blocks serves the pixel checks, while a detailed one is compared field by field.
 */
#include "Container/Watermark.h"
#include "Container/PackReader.h"
#include "HostSupport/Recording.h"
#include "Support/HttpFileServer.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Test
{
namespace
{

constexpr Colour kMagenta{255, 0, 255};

// Wraps the members in the two outer objects, so callers pass only what stands between the
// innermost braces, without a trailing comma.
std::string Setting(const std::string& members)
{
    return R"({"generalconfig": {"WaterConfig": {)" + members + "}}}";
}

/// Magenta blocks in the label's grey corner, which leave its number readable.
const std::string kBlocks = Setting(R"("userWaterContent": ["\u2588\u2588\u2588\u2588"],
    "waterOffset": [{"OffsetX": 780, "OffsetY": 820}], "waterFontWidth": 90, "waterFontHeight": 90,
    "waterFontColor": {"colorR": 255, "colorG": 0, "colorB": 255})");

// Samples two points of one grab: the first lies within the blocks, the second to the left of
// them. Asking for blue at the second keeps a window that is magenta all over from passing.
bool ShowsWatermark(CPlayer& player)
{
    const Picture picture = player.Window().Grab();
    return picture.AtFraction(0.81, 0.9).IsNear(kMagenta) && picture.AtFraction(0.7, 0.9).IsNear(kBlue);
}

/// Of each video pack that the host has been given; nothing for one without.
std::vector<std::optional<Container::Watermark>> WatermarksOf(const CPlayer& player)
{
    Container::CPackReader reader;
    reader.Append(player.Stream());
    std::vector<std::optional<Container::Watermark>> marks;
    // The whole stream is appended at once, so the loop ends when the reader has no further pack;
    // the marks stay in stream order, which makes the last one the newest.
    while (const auto pack = reader.Next())
    {
        if (pack->IsVideo())
        {
            marks.push_back(Container::ReadWatermark(pack->watermark));
        }
    }
    return marks;
}

/// The watermark that the player's stream has once a setting has got through.
Container::Watermark WatermarkFromNowOn(const CPlayer& player)
{
    // EXPECT is used because ASSERT cannot return from a function with a result. Three more blocks
    // give the setting time to reach the stream; back() needs at least one video pack there. A
    // pack without a mark becomes a default one, which fails the caller's comparison instead of
    // throwing.
    EXPECT_TRUE(player.WaitForBlocks(player.BlockCount() + 3));
    return WatermarksOf(player).back().value_or(Container::Watermark{});
}

// The setting precedes StartLive, so picture 0 must already carry the mark; the silenced device
// keeps later pictures from hiding a late start.
TEST(Watermark, IsInTheFirstLivePicture)
{
    CHost host;
    host.AddCamera(1);
    host.Device()->FallSilent(1);
    CPlayer player(host);
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.Window().WaitForNumber(0));
    EXPECT_TRUE(ShowsWatermark(player));
}

TEST(Watermark, ComesAndGoesInMidStreamWithoutLosingAFrame)
{
    CHost host;
    host.AddCamera(1, {.frames = 1500});
    host.Device()->CutBlocks(40);
    CPlayer player(host);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    EXPECT_FALSE(ShowsWatermark(player));

    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    EXPECT_TRUE(WaitUntil([&] { return ShowsWatermark(player); }));
    // A refused setting can still change the picture: this call reports an error, yet the mark has
    // to disappear.
    EXPECT_EQ(player.Configure(Setting("")), QV_CONFIG_KEY_REFUSED);
    EXPECT_TRUE(WaitUntil([&] { return !ShowsWatermark(player); }));

    // Stopping first leaves a finished stream to decode.
    ASSERT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);
    const std::vector<int> numbers = DecodeBytes(player.Stream()).numbers;
    // Forty decoded pictures, for example, must be numbered exactly 0 to 39, so a gap or a repeat
    // at either change of the mark fails.
    EXPECT_EQ(numbers, Numbers(0, static_cast<int>(numbers.size()) - 1));
    // Changing the mark must not begin the stream anew with a second head.
    EXPECT_EQ(std::ranges::count(player.Blocks(), QV_STREAM_HEAD, &Block::type), 1);
}

TEST(Watermark, IsBuiltForThePicturesSizeAndOutlivesABadSetting)
{
    CHost host;
    host.AddCamera(1, {.frames = 25, .width = 1920, .height = 1080});
    CPlayer player(host);
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.WaitForBlocks(2));

    ASSERT_EQ(player.Configure(Setting(R"("userWaterContent": ["\u4e2d", "\ud83d\ude00"], "waterFontWidth": 32,
        "waterFontHeight": 32, "waterOffset": [{"OffsetX": 10, "OffsetY": 20}], "waterTransparent": 0,
        "waterRotateAngle": 300, "autoAdaptLineCols": 2, "lineSpace": 7, "waterFontColor": {"colorG": 9})")),
              QV_OK);
    // The font size of 32 is scaled to the picture separately in each direction, giving 87 across
    // and 60 down. The single offset places the first text, and the second goes below it, at 83
    // instead of 20. The surrogate pair ends up as one four-byte character, as the texts are held
    // in GB18030. Members not named here keep the type's defaults.
    const Container::Watermark expected{.style = Container::WatermarkStyle::Tiled,
                                        .green = 9,
                                        .angle = 300,
                                        .lineColumns = 2,
                                        .lineSpace = 7,
                                        .fontWidth = 87,
                                        .fontHeight = 60,
                                        .pictureWidth = 1920,
                                        .pictureHeight = 1080,
                                        .texts = {{10, 20, "\xD6\xD0"}, {10, 83, "\x94\x39\xFC\x36"}}};
    EXPECT_EQ(WatermarkFromNowOn(player), expected);

    // The array is left open for the loop to extend: one text here and 409 from the loop make 410,
    // and the bracket is added where the string is used.
    std::string tooMany = R"("autoAdaptLineCols": 0, "userWaterContent": ["a")";
    for (int count = 1; count < 410; ++count)
    {
        tooMany += R"(, "a")";
    }
    for (const std::string& members : std::vector<std::string>{
             tooMany + "]", R"("userWaterContent": "a")", R"("userWaterContent": [1])",
             R"("userWaterContent": ["a"], "waterOffset": [5])", R"("userWaterContent": ["a"], "waterFontWidth": "9")"})
    {
        EXPECT_EQ(player.Configure(Setting(members)), QV_CONFIG_KEY_REFUSED) << members;
    }
    // Unlike the refusal in the mid-stream test, these five must leave the earlier mark untouched.
    EXPECT_EQ(WatermarkFromNowOn(player), expected);
}

TEST(Watermark, StaysInAClipThatAnotherPlayerPlays)
{
    CHost host;
    host.AddCamera(1);
    // Declared before the players, so the folder is removed only after they are destroyed.
    const CTempFolder folder;
    CPlayer player(host);
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    QVClipsParam clip{.llTagNumber = -1, .iMaxSize = INT32_MAX};
    SetText(clip.szSystemCfgPath, folder.Path());
    ASSERT_EQ(QV_StartClips(player.Handle(), &clip), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures(30));
    QV_StopClips(player.Handle());

    const std::string path = FilesIn(folder.Path()).at(0);
    // This player gets no setting of its own, so a mark in its window can only come from the clip.
    CPlayer viewer(host);
    ASSERT_EQ(QV_StartPlayFile(viewer.Handle(), viewer.Window().Id(), path.c_str(), static_cast<int>(path.size()),
                               nullptr, false),
              QV_OK);
    ASSERT_EQ(QV_Pause(viewer.Handle(), 1), QV_OK);
    ASSERT_EQ(QV_SetInstantPlayedTime(viewer.Handle(), 0), 1);
    // The clip began in mid-stream, so its first number is read from the file and not assumed to
    // be 0.
    EXPECT_EQ(viewer.Window().ShownNumber(), DecodeFile(path).numbers.at(0));
    EXPECT_TRUE(ShowsWatermark(viewer));
}

TEST(Watermark, NoPictureIsShownWhenItCannotBeBurntIn)
{
    CHost host{CHost::NotStarted{}};
    // The library has to be out of reach while the host starts, which is why the host is built
    // unstarted; it is put back straight afterwards for the other tests.
    std::filesystem::rename(DistPath("libKasmorph.so"), DistPath("hidden"));
    host.Start();
    std::filesystem::rename(DistPath("hidden"), DistPath("libKasmorph.so"));
    host.AddCamera(1);
    CPlayer player(host);
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    // Waiting until the device has sent more than five blocks shows that data did flow, so a count
    // of zero means that the player held it back.
    ASSERT_TRUE(WaitUntil([&] { return host.Device()->BlocksSent() > 5; }));
    EXPECT_EQ(player.BlockCount(), 0u);
}

/// With and without the buffer pool.
class WatermarkedRecording : public testing::TestWithParam<IniSettings>
{};

TEST_P(WatermarkedRecording, IsInTheFirstPicture)
{
    CHost host(GetParam());
    host.AddCamera(1, {.bFrames = 2});
    CPlayer player(host, QV_PLAY_BACK);
    std::atomic<bool> pausing = false;
    std::atomic<int> held = kNoFrame;
    player.OnDecoded([&](const SeenFrame& frame) {
        // The exchange lets only the first decoded frame in, and pausing inside the callback stops
        // play at that picture. The number is stored after the pause returns, so the wait below
        // also waits for the pause.
        if (!pausing.exchange(true))
        {
            EXPECT_EQ(QV_Pause(player.Handle(), 1), QV_OK);
            held = frame.number;
        }
    });
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(StartRecording(player, RecordingRequest(host, 1, 0, 30)), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return held != kNoFrame; }));
    // The callback refers to local variables that are destroyed before the player, so it is
    // removed while they still exist.
    player.OnDecoded({});
    EXPECT_EQ(held, 0);
    EXPECT_EQ(player.Window().ShownNumber(), 0);
    EXPECT_TRUE(ShowsWatermark(player));
}

TEST_P(WatermarkedRecording, SeeksStopsWhilePausedAndEnds)
{
    CHost host(GetParam());
    host.AddCamera(1, {.bFrames = 2, .frames = 750, .paddedFrameSize = 10'000});
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(StartRecording(player, RecordingRequest(host, 1, 0, 30)), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    ASSERT_EQ(QV_Pause(player.Handle(), true), QV_OK);
    ASSERT_EQ(Seek(player, 10), QV_OK);
    // The recording has 25 pictures a second, so second 10 is picture 250; likewise seconds 29 to
    // 30 further down are pictures 725 to 749.
    ASSERT_TRUE(player.Window().WaitForNumber(250));
    EXPECT_TRUE(ShowsWatermark(player));
    // Configuring and then stopping must both succeed while the player is still paused.
    EXPECT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(QV_StopPlayBack(player.Handle()), QV_OK);

    player.Forget();
    ASSERT_EQ(StartRecording(player, RecordingRequest(host, 1, 29, 30)), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(player.Decoded(), Numbers(725, 749));
    // Each also passes for an empty list; the numbers checked above show that there were pictures.
    EXPECT_THAT(WatermarksOf(player), testing::Each(testing::Ne(std::nullopt)));
}

INSTANTIATE_TEST_SUITE_P(Watermark, WatermarkedRecording,
                         testing::Values(IniSettings{}, IniSettings{{"IsOpenStreamControl", -1}}));

TEST(Watermark, AnOrdinaryContainerKeepsItsTimesAndItsLastFrames)
{
    CHost host;
    CHttpFileServer server;
    const std::string url = server.Serve("a.ts", {.file = ClipPath({.bFrames = 2, .frames = 30, .container = "ts"})});
    QVBackStreamParam request = RecordingRequest(host, 1, 10, 12);
    // The request is built as for a camera, then redirected to the served file; the host has no
    // camera here.
    request.eStreamMode = QV_MODE_HTTP;
    SetUrl(request, url.c_str());

    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_EQ(player.Configure(kBlocks), QV_OK);
    ASSERT_EQ(StartRecording(player, request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
    ASSERT_EQ(player.Decoded(), Numbers(0, 29));
    // The time counts from the requested start, 10 seconds into the recording, although the file's
    // own first picture is number 0.
    EXPECT_EQ(player.DecodedFrames().front().timeMs, kRecordingBeginMs + 10'000);
    EXPECT_TRUE(ShowsWatermark(player));
}

} // namespace
} // namespace Test
