/*
 * Tests playback, download and thumbnails of the device SDK on a recording of 100 frames in four
 * GOPs of one second. Open() only prepares a stream and its callback, and PLAYSTART sets it going;
 * its blocks then collect in m_blocks, where the tests compare types and frame numbers. Controls
 * act on the stream opened last, and its position tells when it has reached its end. A frame's
 * number follows from its time, at 40 ms each, so second 3 is frame 75.
 */
#include "Vantor/DeviceTest.h"

#include <cstring>
#include <future>

namespace Test
{
namespace
{

using testing::ElementsAre;

class Playback : public DeviceTest
{
protected:
    // Answers -1 if the stream cannot be opened or refuses the callback. The blocks of an earlier
    // stream are dropped, and nothing arrives until PLAYSTART.
    int32_t Open(LNK_DEV_ZONED_TIME begin, LNK_DEV_ZONED_TIME end, bool backward = false)
    {
        m_blocks.Clear();
        const LNK_DEV_PLAYBACK_REQUEST request{
            .struCamera = {.dwChannel = 1}, .struBeginTime = begin, .struEndTime = end, .byPlayMode = backward};
        m_iStream = DEV(PlayBackByTime_V50)(m_iLogin, &request);
        // Backward play runs from the end position down to the beginning, so its end is
        // POSITION_BEGIN.
        m_iEndPosition = backward ? LNK_DEV_POSITION_BEGIN : LNK_DEV_POSITION_END;
        return m_iStream == -1 || DEV(SetPlayDataCallBack_V40)(m_iStream, OnBlock, this) ? m_iStream : -1;
    }

    // The size passed on is that of the argument's type, so callers must give exactly the
    // structure that the code expects. Codes without input get a single zero char.
    template <typename Input = char>
    bool Control(uint32_t code, const Input& input = {})
    {
        return DEV(PlayBackControl_V40)(m_iStream, code, &input, sizeof(input), nullptr, nullptr) != 0;
    }

    int32_t Position()
    {
        int32_t position = -1;
        DEV(PlayBackControl_V40)(m_iStream, LNK_DEV_PLAYGETPOS, nullptr, 0, &position, nullptr);
        return position;
    }

    // Right after a control that starts the stream anew this relies on the position having left
    // the end by the time the control returns; otherwise it would answer for the previous run.
    bool AwaitEnd()
    {
        return WaitUntil([&] { return Position() == m_iEndPosition; });
    }

    bool PlayThrough() { return Control(LNK_DEV_PLAYSTART) && AwaitEnd(); }

    static LNK_DEV_TIME Second(uint8_t second) { return {2024, 1, 1, 0, 0, second}; }

    int32_t m_iStream = -1;
    int32_t m_iEndPosition = 0;
};

class PlaybackOfAnyFile : public Playback, public testing::WithParamInterface<ClipRecipe>
{};

TEST_P(PlaybackOfAnyFile, ARangeArrivesWholeInBothDirections)
{
    m_media.AddCamera(1, GetParam());
    Open(At(1'500), At(2'400));
    ASSERT_TRUE(PlayThrough());
    const DecodedVideo forward = DecodeBytes(m_blocks.Joined());
    // 1500 ms lies in the GOP that begins at frame 25, and 2400 ms is frame 60, itself included:
    // 25 to 60 are 36 frames. With B-frames up to that many more may come along.
    ASSERT_THAT(forward.numbers.size(), testing::AllOf(testing::Ge(36u), testing::Le(36u + GetParam().bFrames)));
    EXPECT_EQ(forward.numbers, Numbers(25, forward.numbers.back()));
    EXPECT_EQ(forward.complaints, "");

    Open(At(2'400), At(1'500), true);
    EXPECT_EQ(Position(), LNK_DEV_POSITION_END);
    ASSERT_TRUE(PlayThrough());
    // Backward play sends whole GOPs, the newest first, each in forward order so that it can be
    // decoded. Frame 60 thus brings 50 to 74, followed by 25 to 49.
    std::vector<int> newestFirst = Numbers(50, 74);
    std::ranges::copy(Numbers(25, 49), std::back_inserter(newestFirst));
    EXPECT_EQ(DecodeBytes(m_blocks.Joined()).numbers, newestFirst);
}

INSTANTIATE_TEST_SUITE_P(Playback, PlaybackOfAnyFile,
                         testing::Values(ClipRecipe{.sound = Sound::Aac},
                                         ClipRecipe{.codec = Codec::H265, .bFrames = 2},
                                         ClipRecipe{.bFrames = 3, .container = "ts"}, ClipRecipe{.container = "h264"}));

TEST_F(Playback, ARangeIsCutToTheRecordingAndStampedWithTheRequestsZone)
{
    m_media.AddCamera(1, {.creationTime = "2024-05-06T07:00:00Z"});
    // This range lies months before the recording, so there is nothing to open.
    EXPECT_EQ(Open(At(0), At(4'000)), -1);
    EXPECT_EQ(DEV(GetLastError)(), uint32_t{LNK_DEV_ERR_NO_RECORDING});

    // 03:30:03 at -03:30 is 07:00:03 UTC, three seconds into the recording. The end in 2025 is cut
    // to the recording's, which leaves frames 75 to 99.
    Open({2024, 5, 6, 3, 30, 3, 1, 0, -3, -30}, {2025, 1, 1});
    ASSERT_TRUE(PlayThrough());
    const std::vector<Container::Frame> frames = FramesIn(m_blocks.Joined());
    ASSERT_EQ(frames.size(), 25u);
    EXPECT_EQ(frames.front().timeMs, 1'714'978'803'000);
    // -03:30 is -(3 * 60 + 30) minutes: the frames carry the zone of the request, not that of the
    // file.
    EXPECT_EQ(frames.front().zoneMinutes, -210);
}

TEST_F(Playback, APauseHoldsItAndOnlyAStopWaitsForTheCallback)
{
    std::atomic<bool> isBlocked = true;
    m_fnInCallback = [&](int32_t /*stream*/) {
        // Each line acts at one block alone: the tenth pauses the stream from inside its callback,
        // and block 101, the head plus 100 frames, holds the callback of the last frame. The count
        // includes the block being delivered, as OnBlock adds it first.
        EXPECT_TRUE(m_blocks.Count() != 10 || Control(LNK_DEV_PLAYPAUSE));
        EXPECT_TRUE(m_blocks.Count() != 101 || WaitUntil([&] { return !isBlocked; }));
    };
    Open(At(0), At(9'000));
    EXPECT_TRUE(HoldsFor([&] { return m_blocks.Count() == 0; }));
    Control(LNK_DEV_PLAYSTART);
    ASSERT_TRUE(WaitUntil([&] { return m_blocks.Count() == 10; }));
    EXPECT_TRUE(HoldsFor([&] { return m_blocks.Count() == 10; }));

    Control(LNK_DEV_PLAYRESTART);
    ASSERT_TRUE(WaitUntil([&] { return m_blocks.Count() == 101; }));
    // Both must return although the callback is still held.
    EXPECT_TRUE(Control(LNK_DEV_PLAYPAUSE) && Control(LNK_DEV_PLAYRESTART));
    // The end is not reported until the callback for the last frame has returned.
    EXPECT_TRUE(HoldsFor([&] { return Position() == 99; }));

    // Runs on another thread, because the stop must wait for the held callback, which this thread
    // releases only afterwards.
    auto stop = std::async(std::launch::async, [&] { return DEV(StopPlayBack)(m_iStream); });
    EXPECT_EQ(stop.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    isBlocked = false;
    EXPECT_TRUE(stop.get());
    // Neither pause may lose or repeat a frame.
    EXPECT_EQ(FrameNumbers(), Numbers(0, 99));
}

TEST_F(Playback, ExtractionBeginsAgainWithAHeadAlsoAfterTheEnd)
{
    Open(At(0), At(4'000));
    ASSERT_TRUE(PlayThrough());
    m_blocks.Clear();
    // From second 1 on only key frames come: a head, then 25, 50 and 75. The stream had reached
    // its end before, and the control alone sets it going again.
    ASSERT_TRUE(Control(LNK_DEV_EXTRACTION_ON, LNK_DEV_EXTRACTION{Second(1)}) && AwaitEnd());
    EXPECT_THAT(m_blocks.Types(), ElementsAre(1, 2, 2, 2));
    EXPECT_THAT(DecodeBytes(m_blocks.Joined()).numbers, ElementsAre(25, 50, 75));

    m_blocks.Clear();
    ASSERT_TRUE(Control(LNK_DEV_EXTRACTION_OFF, Second(3)) && AwaitEnd());
    EXPECT_EQ(m_blocks.Types().front(), LNK_DEV_BLOCK_HEAD);
    // Back to every frame, from second 3 to the end of the range.
    EXPECT_EQ(FrameNumbers(), Numbers(75, 99));
}

TEST_F(Playback, ADragHoldsTheStreamAndSendsKeyFrames)
{
    m_fnInCallback = [&](int32_t /*stream*/) {
        // At the third block the head and frames 0 and 1 have come; the drag then adds one block
        // of type 14, the key frame at second 2, and holds the stream.
        EXPECT_TRUE(m_blocks.Count() != 3 || Control(LNK_DEV_VOD_DRAG_ING, Second(2)));
    };
    Open(At(0), At(4'000));
    Control(LNK_DEV_PLAYSTART);
    ASSERT_TRUE(WaitUntil([&] { return m_blocks.Count() == 4; }));
    EXPECT_TRUE(HoldsFor([&] { return m_blocks.Types() == std::vector{1, 2, 2, 14}; }));
    EXPECT_THAT(FrameNumbers(3), ElementsAre(50));

    ASSERT_TRUE(Control(LNK_DEV_VOD_RESET_PLAYTIME, LNK_DEV_TIME_RANGE{Second(0), Second(1)}));
    ASSERT_TRUE(Control(LNK_DEV_VOD_DRAG_END) && AwaitEnd());
    // Play takes up after frame 1, the last one before the drag, and not at the drag's target. The
    // new range ends at second 1, frame 25 included.
    EXPECT_EQ(FrameNumbers(4), Numbers(2, 25));

    m_blocks.Clear();
    // A drag still works after the end, and also beyond the range set above.
    ASSERT_TRUE(Control(LNK_DEV_VOD_DRAG_ING, Second(3)));
    EXPECT_TRUE(WaitUntil([&] { return FrameNumbers() == std::vector{75}; }));
}

TEST_F(Playback, ABrokenStreamSaysSoInItsPosition)
{
    Open(At(0), At(4'000));
    m_sdk->BreakStreams();
    EXPECT_EQ(Position(), LNK_DEV_POSITION_BROKEN);
    EXPECT_EQ(DEV(GetLastError)(), uint32_t{LNK_DEV_ERR_STREAM_BROKEN});
}

TEST_F(Playback, ADownloadDeliversTheWholeFileAndNothingOutsideTheFolder)
{
    const auto start = [&](const char* url) {
        // `request` is gone once this lambda returns, while the download goes on; the user pointer
        // stays valid because m_blocks belongs to the fixture.
        LNK_DEV_DOWNLOAD_REQUEST request{.pUser = &m_blocks};
        std::strcpy(request.szUrl, url);
        request.fnData = [](int32_t /*handle*/, const LNK_DEV_DOWNLOAD_BLOCK* block, void* blocks) {
            static_cast<CBlocks*>(blocks)->Add(0, {block->pData, block->dwDataSize});
            return 1;
        };
        return DEV(StartDownload)(m_iLogin, LNK_DEV_DOWNLOAD_BY_URL, &request, sizeof(request), nullptr);
    };
    // Each of these must be refused at the start, before a download exists. What is taken below
    // has the local host and a camera as its path, and the query after it does not matter.
    for (const char* url : {"rtsp://local/..", "rtsp://local/sources", "rtsp://127.0.0.1/1", "1"})
    {
        EXPECT_EQ(start(url), -1) << url;
    }
    const int32_t download = start("rtsp://local/1?any=flag");
    int32_t progress = 0;
    ASSERT_TRUE(WaitUntil([&] { return DEV(GetDownloadState)(download, &progress) == LNK_DEV_DOWNLOAD_DONE; }));
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(m_blocks.Joined().at(0), 'Z');
    EXPECT_EQ(DecodeBytes(m_blocks.Joined()).numbers, Numbers(0, 99));
}

TEST_F(Playback, ThumbnailsAreTheKeyFramesOfEachInterval)
{
    const auto onResult = [](uint32_t type, void* buffer, uint32_t /*size*/, void* user) {
        const auto* result = static_cast<const LNK_DEV_THUMBNAIL*>(buffer);
        auto& blocks = *static_cast<CBlocks*>(user);
        // Data is noted under its own type, and a status as a block without bytes whose type is
        // the status value. One list thus shows the data and the closing status in order.
        type == LNK_DEV_CONFIG_DATA ? blocks.Add(result->byDataType, {result->pData, result->dwDataSize})
                                    : blocks.Add(*static_cast<const int*>(buffer), {});
    };
    const struct
    {
        int beginMs, endMs;
        uint32_t interval;
        std::vector<int> types, numbers;
    } cases[] = {
        {500, 9'000, 2, {1, 0, 0, 1000}, {0, 50}}, {3'999, 3'999, 0, {1, 0, 1000}, {75}}, {4'000, 9'000, 1, {1002}}};
    for (const auto& each : cases)
    {
        m_blocks.Clear();
        const LNK_DEV_THUMBNAIL_REQUEST request{.struCamera = {.byID = "1"},
                                                .struStartTime = At(each.beginMs),
                                                .struStopTime = At(each.endMs),
                                                .dwIntervalTime = each.interval};
        const int32_t handle =
            DEV(StartRemoteConfig)(m_iLogin, LNK_DEV_GET_THUMBNAILS, &request, sizeof(request), onResult, &m_blocks);
        EXPECT_TRUE(WaitUntil([&] { return m_blocks.Types() == each.types; })) << each.beginMs;
        // The handle must be stopped even after the closing status, and the stop still succeeds
        // then.
        EXPECT_TRUE(DEV(StopRemoteConfig)(handle));
        EXPECT_EQ(FrameNumbers(), each.numbers);
    }
}

} // namespace
} // namespace Test
