// Local files, and the display calls that reach a file or a replay in the stream's place.

#include "Container/ByteOrder.h"
#include "HostSupport/StreamFile.h"
#include "InstantReplay/ReplayFixture.h"
#include "Support/SoundDevice.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Test
{
namespace
{

/// An H.265 frame's picture parameter set, from its start code to the next.
Bytes PictureParameters(const Bytes& frame)
{
    constexpr std::array<uint8_t, 3> kStartCode = {0, 0, 1};
    constexpr int kPictureParameters = 34;
    const auto next = [&](Bytes::const_iterator from) {
        return std::search(from, frame.end(), kStartCode.begin(), kStartCode.end());
    };
    for (auto begin = next(frame.begin()); begin != frame.end(); begin = next(begin + 1))
    {
        if (begin + kStartCode.size() < frame.end() && (begin[kStartCode.size()] >> 1 & 0x3F) == kPictureParameters)
        {
            return {begin, next(begin + 1)};
        }
    }
    return {};
}

class Files : public CReplayFixture
{
protected:
    Files() : CReplayFixture(QV_PLAY_BACK) {}

    /// A clip in the received format, of the whole of a recording.
    std::string RecordClip(const ClipRecipe& recipe)
    {
        m_host.AddCamera(kCamera, recipe);
        EXPECT_EQ(StartRecording(m_player, RecordingRequest(m_host, kCamera, 0, 60)), QV_OK);
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
        WriteFile(m_folder.PathOf("clip.mp4"), m_player.Stream());
        EXPECT_EQ(QV_StopPlayBack(Handle()), QV_OK);
        return m_folder.PathOf("clip.mp4");
    }
};

TEST_F(Files, ShowEveryFrameInOrderAndEndAndStillExist)
{
    const ClipRecipe recipe{.bFrames = 2, .gop = 12, .frames = 30, .rate = 50};
    for (const std::string& path : {RecordClip(recipe), ClipPath(recipe)})
    {
        SCOPED_TRACE(path);
        m_player.Forget();
        ASSERT_EQ(PlayFile(path), QV_OK);
        const std::optional<Status> end = m_player.WaitFor(QV_STATUS_FILE_FINISHED);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->type, QV_STATUS_TYPE_DECODER);
        EXPECT_EQ(m_player.Count(QV_STATUS_FIRST_PICTURE), 1U);
        EXPECT_EQ(Window().ShownNumber(), 29);

        // The picture callbacks stay with the stream, so the window is watched; at the lowest speed each frame
        // stays for longer than a look at it takes.
        int speed = 0;
        ASSERT_EQ(QV_SetSpeed_V30(Handle(), QV_SPEED_MIN, QV_DECODE_ALL_FRAMES, -1, &speed), QV_OK);
        ASSERT_EQ(speed, QV_SPEED_MIN);
        ASSERT_EQ(QV_SetInstantPlayedTime(Handle(), 0), 1);
        EXPECT_EQ(Window().WatchUntil(29), Numbers(0, 29));
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED, 2));
        ASSERT_EQ(QV_Normal(Handle()), QV_OK);

        Hold();
        ASSERT_EQ(QV_SetInstantPlayedTime(Handle(), 0), 1);
        EXPECT_EQ(Window().ShownNumber(), 0);
        EXPECT_EQ(Step(29), Numbers(1, 29));
        EXPECT_EQ(QV_Frame(Handle(), 0), QV_ERR_END_OF_FILE);
        EXPECT_EQ(Step(-20), Numbers(28, 9));
        ASSERT_EQ(QV_FrameEx(Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
        EXPECT_TRUE(Window().WaitForNumber(29));

        ASSERT_EQ(QV_StopPlayFile(Handle()), QV_OK);
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(QV_Fast(Handle()), QV_ERR_NOT_PLAYING);
    }

    // The stream plays as before.
    m_player.Forget();
    ASSERT_EQ(StartRecording(m_player, RecordingRequest(m_host, kCamera, 0, 60)), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Decoded(), Numbers(0, 29));
}

TEST_F(Files, ThatAreMissingShortOrGarbageAreRefused)
{
    WriteText(m_folder.PathOf("short"), std::string(39, 'x'));
    WriteText(m_folder.PathOf("garbage"), std::string(5000, 'x'));
    WriteText(m_folder.PathOf("list"),
              "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n" + ClipPath() + "\n#EXT-X-ENDLIST\n");

    EXPECT_EQ(QV_StartPlayFile(Handle(), 0, nullptr, 1, nullptr, 0), QV_ERR_PARAMS);
    EXPECT_EQ(QV_StopPlayFile(Handle()), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(PlayFile(m_folder.PathOf("missing")), ENOENT);
    EXPECT_EQ(PlayFile("file:" + ClipPath()), ENOENT);
    EXPECT_EQ(PlayFile(m_folder.PathOf("short")), QV_ERR_PARAMS);
    EXPECT_NE(PlayFile(m_folder.PathOf("garbage")), QV_OK);
    EXPECT_NE(PlayFile(m_folder.PathOf("list")), QV_OK);
    EXPECT_EQ(QV_Fast(Handle()), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_StopPlayFile(Handle()), QV_OK);
    EXPECT_EQ(Window().ShownNumber(), kNoFrame);
}

TEST_F(Files, ThatRepeatTheirParametersAfterTheSliceShowEveryFrame)
{
    // H.265 allows it. Every frame is a key frame here, so each is decoded alone and then drained.
    constexpr int kFrames = 300;
    const std::string path = m_folder.PathOf("repeated");
    WriteStreamFile(ClipPath({.codec = Codec::H265, .gop = 1, .frames = kFrames, .width = 64, .height = 48}), path, 0,
                    [](Container::Frame& frame) { Container::AppendBytes(frame.data, PictureParameters(frame.data)); });
    ASSERT_EQ(PlayFile(path), QV_OK);
    ASSERT_EQ(QV_SetSpeed_V30(Handle(), QV_SPEED_MAX, QV_DECODE_ALL_FRAMES, -1, nullptr), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED));
    EXPECT_EQ(Window().ShownNumber(), kFrames - 1);
    EXPECT_EQ(m_player.Count(QV_STATUS_DECODE_EXCEPTION), 0U);
}

TEST_F(Files, AreNotRewoundOrEndedByTheOneBefore)
{
    ASSERT_EQ(PlayFile(ClipPath({.frames = 2}), nullptr, true), QV_OK);
    ASSERT_TRUE(Window().WaitForNumber(1));
    ASSERT_EQ(PlayFile(ClipPath(Camera()), nullptr, true), QV_OK);
    m_player.Forget();
    Hold();
    ASSERT_EQ(QV_SetInstantPlayedTime(Handle(), 40 * kFrameMs), 1);
    EXPECT_TRUE(HoldsFor([&] { return Window().ShownNumber() == 40; }, std::chrono::milliseconds(1300)));
    EXPECT_EQ(m_player.Count(QV_STATUS_FILE_FINISHED), 0U);
}

TEST_F(Files, MayBeReplacedAndDestroyedFromTheirStatuses)
{
    const std::string next = ClipPath({.frames = 2, .mark = 2});
    std::atomic<bool> destroyed = false;
    m_player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_FILE_FINISHED && Window().ShownLabel().mark != 2)
        {
            EXPECT_EQ(PlayFile(next), QV_OK);
        }
        else if (status.status == QV_STATUS_FILE_FINISHED)
        {
            destroyed = m_player.Destroy() == QV_OK;
        }
    });
    ASSERT_EQ(PlayFile(ClipPath({.frames = 2})), QV_OK);
    EXPECT_TRUE(WaitUntil([&] { return destroyed.load(); }));
    m_player.OnStatus({});
}

TEST_F(Files, OfTheOtherVendorPlayInItsPlayer)
{
    Bytes clip = ReadFile(RecordClip({.frames = 5}));
    std::fill_n(clip.begin(), 4, 0x04);
    WriteFile(m_folder.PathOf("dahua"), clip);
    Window().Expose();
    ASSERT_EQ(PlayFile(m_folder.PathOf("dahua")), QV_OK);
    EXPECT_TRUE(Window().WaitForNumber(4));
    EXPECT_EQ(QV_GetStreamHeadType(Handle()), QVDeviceType_Dahua);
    EXPECT_EQ(QV_SetPanoramaDisplayMode(Handle(), QV_PANORAMA_PERSPECTIVE, nullptr), QV_ERR_UNSUPPORTED);
}

struct SoundDeviceFirst
{
    CSoundDevice m_sound;
};

/// A live player that repeats a local file, or an instant replay, of a camera with sound.
class DisplayCalls : protected SoundDeviceFirst, public CReplayFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ClipRecipe camera = Camera();
        camera.sound = Sound::ALaw;
        const std::string path = m_host.AddCamera(kCamera, camera);
        if (GetParam())
        {
            ASSERT_EQ(m_player.StartLive(kCamera), QV_OK);
            ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE) && Window().WaitForAtLeast(30));
        }
        ASSERT_EQ(GetParam() ? QV_StartInstant(Handle(), 1) : PlayFile(path, nullptr, true), QV_OK);
    }

    Colour Band(double x) { return Window().Grab().AtFraction(x, 0.9); }
};

INSTANTIATE_TEST_SUITE_P(On, DisplayCalls, testing::Bool(),
                         [](const auto& test) { return test.param ? "Replay" : "File"; });

TEST_P(DisplayCalls, PlayItsSound)
{
    EXPECT_EQ(QV_IsOpenSound(Handle()), 0);
    ASSERT_EQ(QV_OpenSound(Handle(), 0), QV_OK);
    EXPECT_EQ(QV_IsOpenSound(Handle()), 1);
    EXPECT_EQ(QV_SetVolume(Handle(), 40'000), QV_OK);
    EXPECT_EQ(QV_GetVolume(Handle()), 40'000);
    EXPECT_TRUE(
        WaitUntil([&] { return std::ranges::any_of(m_sound.Heard(), [](int sample) { return sample > 2000; }); }));
    QV_CloseSound(Handle());
    EXPECT_EQ(QV_IsOpenSound(Handle()), 0);
}

TEST_P(DisplayCalls, ChangeAndSaveItsPictureAndLeaveTheStreamsAlone)
{
    Hold();
    ASSERT_EQ(QV_SetInstantPlayedTime(Handle(), 7 * kFrameMs), 1);
    ASSERT_EQ(Window().ShownNumber(), 7);

    QVSnapshotParam snapshot{};
    SetText(snapshot.szSystemCfgPath, m_folder.Path());
    char path[QV_TEXT_SIZE] = {};
    ASSERT_EQ(QV_Snapshot(Handle(), &snapshot, path, sizeof path), QV_OK);
    EXPECT_EQ(ReadLabel(Picture::Load(path)).number, 7);

    const VIE_MODULE_PARAM grey{.moduFlag = QV_ENHANCE_ADJUST, .colorVal = -100};
    ASSERT_EQ(QV_SetEnhanceParamConfig(Handle(), &grey), QV_OK);
    ASSERT_EQ(QV_SetVideoEnhance(Handle(), QV_ENHANCE_ADJUST, 1), QV_OK);
    EXPECT_NEAR(Band(0.1).red, Band(0.1).green, 10);

    const Picture flat = Window().Grab();
    ASSERT_EQ(QV_SetPanoramaDisplayMode(Handle(), QV_PANORAMA_PERSPECTIVE, nullptr), QV_OK);
    ASSERT_EQ(QV_SetPanoramaViewParam(Handle(), QV_VIEW_YAW, 30, nullptr), QV_OK);
    float yaw = 0;
    EXPECT_EQ(QV_GetPanoramaViewParam(Handle(), QV_VIEW_YAW, &yaw, nullptr), QV_OK);
    EXPECT_EQ(yaw, 30);
    EXPECT_TRUE(Window().Grab() != flat);
    ASSERT_EQ(QV_SetPanoramaDisplayMode(Handle(), QV_PANORAMA_FLAT, nullptr), QV_OK);

    const std::string graph =
        R"(<graph color="#0000FF"><rect left="0" top="0.8" right="1" bottom="1" fill="1"/></graph>)";
    int id = 0;
    ASSERT_EQ(QV_DrawGraph(Handle(), 0, &id, graph.c_str(), graph.size()), QV_OK);
    EXPECT_EQ(QV_GetGraphNum(Handle(), 0), 1);
    EXPECT_TRUE(Band(0.1).IsNear(kBlue));

    if (GetParam())
    {
        ASSERT_EQ(QV_StopInstant(Handle()), QV_OK);
        ASSERT_TRUE(m_player.WaitForMorePictures());
        EXPECT_EQ(QV_GetGraphNum(Handle(), 0), 0);
        EXPECT_TRUE(Band(0.1).IsNear(kRed));
    }
}

} // namespace
} // namespace Test
