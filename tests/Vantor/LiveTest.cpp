/*
 * Tests live streams of the device SDK, first through a separate program that saves a stream to a
 * file, then through calls made in this process. The latter use the fixture's login and pass its
 * OnBlock as callback, which collects the blocks that the tests count, join and decode. A stream
 * without a callback sends nothing, and with one it begins with a head block, followed by one
 * block per frame. The last test drives the SDK's control object, which makes calls fail, streams
 * fall silent and connects hang.
 */
#include "Vantor/DeviceTest.h"

#include "Support/ChildProcess.h"

#include <thread>

namespace Test
{
namespace
{

class HostInC : public testing::TestWithParam<ClipRecipe>
{};

TEST_P(HostInC, TakesALiveStreamThatGoesOnWhereTheFileLoops)
{
    CMediaFolder media;
    media.AddCamera(7, GetParam());
    // 31 blocks are a head and 30 frames: the 20 of the file and, after the loop, the first 10
    // again.
    const RunResult run = RunProgram({SAVE_LIVE_STREAM, "7", "31", media.PathOf("saved")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output + run.errors, "");

    std::vector<int> expected = Numbers(0, 19);
    std::ranges::copy(Numbers(0, 9), std::back_inserter(expected));
    const DecodedVideo video = DecodeFile(media.PathOf("saved"));
    EXPECT_EQ(video.numbers, expected);
    EXPECT_EQ(video.complaints, "");

    std::vector<Container::Frame> frames = FramesIn(ReadFile(media.PathOf("saved")));
    // Frames with B-frames are stored in decoding order, so their times rise only after sorting.
    std::ranges::sort(frames, {}, &Container::Frame::timeMs);
    for (size_t i = 1; i < frames.size(); ++i)
    {
        // 40 ms is one frame at 25 per second. The step from frame 19 to the repeated frame 0 must
        // have it too: the times go on while the picture starts over.
        EXPECT_EQ(frames[i].timeMs - frames[i - 1].timeMs, 40) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Live, HostInC,
                         testing::Values(ClipRecipe{.gop = 10, .frames = 20},
                                         ClipRecipe{.codec = Codec::H265, .gop = 10, .frames = 20},
                                         ClipRecipe{.bFrames = 2, .gop = 10, .frames = 20}));

using Live = DeviceTest;

TEST_F(Live, WaitsForItsCallbackAndThenBeginsWithTheHeadAndTheFirstFrame)
{
    m_media.SetZone("+05:30");
    const LNK_DEV_ZERO_REQUEST request{.lChannel = 1};
    const int32_t stream = DEV(ZeroStartPlay)(m_iLogin, &request, nullptr, nullptr, 1);
    // Opened with no callback, the stream must hold its blocks back instead of dropping them; the
    // numbers below start at 0 for that reason.
    EXPECT_TRUE(HoldsFor([&] { return m_sdk->BlocksSent() == 0; }));

    ASSERT_TRUE(DEV(SetRealDataCallBackEx)(stream, OnBlock, this));
    const LNK_DEV_KEY_FRAME_REQUEST keyFrame{.lChannel = 1};
    EXPECT_TRUE(DEV(RemoteControl)(m_iLogin, LNK_DEV_MAKE_KEY_FRAME, &keyFrame, sizeof(keyFrame)));
    ASSERT_TRUE(WaitUntil([&] { return m_blocks.Count() > 10; }));
    // Stopped before the blocks are read, since the count and the joined bytes are taken
    // separately below and must agree.
    ASSERT_TRUE(DEV(ZeroStopPlay)(stream));

    EXPECT_EQ(m_blocks.Types().front(), LNK_DEV_BLOCK_HEAD);
    // The head is no frame and numbers start at 0, so 12 blocks end with frame 10.
    EXPECT_EQ(DecodeBytes(m_blocks.Joined()).numbers, Numbers(0, static_cast<int>(m_blocks.Count()) - 2));
    // +05:30 is 5 * 60 + 30 minutes.
    EXPECT_EQ(FramesIn(m_blocks.Joined()).front().zoneMinutes, 330);
}

TEST_F(Live, EachCauseOfFailureHasItsCode)
{
    // Camera 2 exists but holds no video, while camera 3 does not exist; the two cases have
    // different codes.
    WriteText(m_media.PathOf("2.mp4"), "no video");
    m_media.AddAccount("anna", "secret");
    const auto play = [&](int32_t login, int32_t channel) {
        const LNK_DEV_LIVE_REQUEST request{.lChannel = channel};
        return DEV(RealPlay_V40)(login, &request, nullptr, nullptr);
    };
    // The failing call is made as the argument, so the code is read after it. A call that
    // unexpectedly succeeds gives 0, which matches none of the codes.
    const auto codeOf = [&](bool hasFailed) { return hasFailed ? static_cast<int>(DEV(GetLastError)()) : 0; };

    EXPECT_EQ(codeOf(DEV(Login_V30)("local", "anna", "wrong") == -1), LNK_DEV_ERR_PASSWORD);
    EXPECT_EQ(codeOf(DEV(Login_V30)("10.0.0.1", "anna", "secret") == -1), LNK_DEV_ERR_UNREACHABLE);
    EXPECT_NE(DEV(Login_V30)("local", "anna", "secret"), -1);
    EXPECT_EQ(codeOf(play(-1, 1) == -1), LNK_DEV_ERR_LOGIN);
    EXPECT_EQ(codeOf(play(m_iLogin, 3) == -1), LNK_DEV_ERR_NO_CAMERA);
    EXPECT_EQ(codeOf(play(m_iLogin, 2) == -1), LNK_DEV_ERR_NO_VIDEO);
    EXPECT_EQ(codeOf(DEV(RealPlay_V40)(m_iLogin, nullptr, nullptr, nullptr) == -1), LNK_DEV_ERR_PARAMETER);

    ASSERT_TRUE(DEV(Init)()); // Which keeps the login.
    const int32_t stream = play(m_iLogin, 1);
    EXPECT_EQ(codeOf(!DEV(ClientSetVideoEffect)(stream, 1, 1, 1, 1)), LNK_DEV_ERR_NOT_SUPPORTED);
    // The wrong kind of stop is refused and leaves the live stream open, as the right one then
    // still succeeds, once.
    EXPECT_EQ(codeOf(!DEV(StopPlayBack)(stream)), LNK_DEV_ERR_HANDLE);
    EXPECT_TRUE(DEV(StopRealPlay)(stream));
    EXPECT_EQ(codeOf(!DEV(StopRealPlay)(stream)), LNK_DEV_ERR_HANDLE);
    EXPECT_EQ(m_sdk->OpenSessions(), 0u);
}

TEST_F(Live, AStopFromInsideTheCallbackReturnsAndNothingFollows)
{
    std::atomic<bool> stopped = false;
    // Takes the handle from the callback, since RealPlay_V40 may not have returned it yet. A stop
    // that waited for the running callback would wait for itself here.
    m_fnInCallback = [&](int32_t stream) { stopped = DEV(StopRealPlay)(stream) != 0; };
    const LNK_DEV_LIVE_REQUEST request{.lChannel = 1};
    DEV(RealPlay_V40)(m_iLogin, &request, OnBlock, this);
    ASSERT_TRUE(WaitUntil([&] { return stopped.load(); }));
    // One block, the head, is all that came before the stop.
    EXPECT_TRUE(HoldsFor([&] { return m_blocks.Count() == 1; }));
}

TEST_F(Live, TheControlMakesItMisbehave)
{
    const LNK_DEV_LIVE_REQUEST request{.lChannel = 1};
    m_sdk->FailCall({.name = "LNK_DEV_RealPlay_V40", .code = 42, .times = 1});
    EXPECT_EQ(DEV(RealPlay_V40)(m_iLogin, &request, OnBlock, this), -1);
    EXPECT_EQ(DEV(GetLastError)(), 42u);

    m_sdk->LeaveOutHead();
    m_sdk->CutBlocks(50);
    m_sdk->FallSilent(3);
    DEV(RealPlay_V40)(m_iLogin, &request, OnBlock, this);
    ASSERT_TRUE(WaitUntil([&] { return m_blocks.Count() == 3; }));
    // Three blocks of 50 bytes, and then silence.
    EXPECT_TRUE(HoldsFor([&] { return m_blocks.Joined().size() == 150; }));
    m_sdk->EndSilence();
    ASSERT_TRUE(WaitUntil([&] { return !FramesIn(m_blocks.Joined()).empty(); }));
    EXPECT_TRUE(FramesIn(m_blocks.Joined()).front().IsKey());
    // The call that was made to fail is counted too.
    EXPECT_EQ(m_sdk->Calls("LNK_DEV_RealPlay_V40").size(), 2u);

    m_sdk.LeaveOut("LNK_DEV_RemoteControl");
    EXPECT_THROW(m_sdk.Symbol("LNK_DEV_RemoteControl"), std::runtime_error);

    m_sdk->DelayConnects(std::chrono::hours(1));
    std::thread connect([&] { EXPECT_EQ(DEV(RealPlay_V40)(m_iLogin, &request, OnBlock, this), -1); });
    // Cleanup has to find the connect pending. It must end it with -1 long before the hour is
    // over, or the join would hang.
    EXPECT_TRUE(WaitUntil([&] { return m_sdk->PendingConnects() == 1; }));
    DEV(Cleanup)();
    connect.join();
}

} // namespace
} // namespace Test
