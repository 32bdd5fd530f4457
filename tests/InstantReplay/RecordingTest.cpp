// Clips of a recording, through the pool and without it, and the steps back that the instant buffer serves.

#include "InstantReplay/ReplayFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Test
{
namespace
{

using testing::IsEmpty;

constexpr int kNoPool = -1;
constexpr int kSeconds = 8;

class CRecordingFixture : public CReplayFixture
{
protected:
    explicit CRecordingFixture(int fluidMode) : CReplayFixture(QV_PLAY_BACK)
    {
        EXPECT_EQ(QV_SetStreamLimitSpeed(Handle(), fluidMode, 0), QV_OK);
        m_host.AddCamera(kCamera, {.bFrames = 2, .gop = 25, .frames = kSeconds * 25, .paddedFrameSize = 4000});
        // The decoder is then full most of the time, and the next block waits for it.
        EXPECT_EQ(QV_SetDecoderBuffer(Handle(), 51'200), QV_OK);
    }

    /// Answers the frame that is held, which is that one or a later one.
    int PlayAndHoldAt(int frame, int seconds = kSeconds)
    {
        EXPECT_EQ(StartRecording(m_player, RecordingRequest(m_host, kCamera, 0, seconds, {.zoneMinutes = 480})), QV_OK);
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE) && Window().WaitForAtLeast(frame));
        return Hold();
    }

    int PlayOnAndHoldAt(int frame)
    {
        EXPECT_EQ(QV_Pause(Handle(), 0), QV_OK);
        EXPECT_TRUE(Window().WaitForAtLeast(frame));
        return Hold();
    }
};

struct Route
{
    const char* name;
    int fluidMode;
    bool mp4;
};

class RecordedClips : public testing::WithParamInterface<Route>, public CRecordingFixture
{
protected:
    RecordedClips() : CRecordingFixture(GetParam().fluidMode)
    {
        Configure("SetConvertToMP4Format", GetParam().mp4 ? "1" : "0");
    }
};

INSTANTIATE_TEST_SUITE_P(Routes, RecordedClips,
                         testing::Values(Route{"Pool", 0, false}, Route{"PoolMp4", 0, true},
                                         Route{"Window", kNoPool, false}, Route{"WindowMp4", kNoPool, true}),
                         [](const auto& test) { return test.param.name; });

TEST_P(RecordedClips, HoldEveryShownFrameOnceUntilTheirStopOrTheStreams)
{
    const int first = PlayAndHoldAt(30);
    ASSERT_EQ(StartClip(), QV_OK);
    const int last = PlayOnAndHoldAt(first + 25);
    std::vector<int> frames = FramesOf(StopClip());
    EXPECT_TRUE(Covers(frames, first, last));
    EXPECT_EQ(frames.front(), first / 25 * 25);
    EXPECT_LT(frames.back(), last + 50) << "It holds what is only buffered";

    ASSERT_EQ(StartClip(), QV_OK);
    const int atStop = PlayOnAndHoldAt(last + 10);
    ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    ASSERT_EQ(Saved().size(), 2U);
    EXPECT_TRUE(Covers(FramesOf(Saved()[1]), last, atStop));
}

TEST_P(RecordedClips, GoOnAcrossASeek)
{
    const int first = PlayAndHoldAt(5);
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_EQ(Seek(m_player, kSeconds - 1, {.zoneMinutes = 480}), QV_OK);
    ASSERT_EQ(QV_Pause(Handle(), 0), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(QV_IsClips(Handle()), 1);

    const std::vector<int> frames = FramesOf(StopClip());
    EXPECT_THAT(frames, testing::Contains(first));
    ASSERT_GE(frames.size(), 25U);
    EXPECT_EQ(std::vector(frames.end() - 25, frames.end()), Numbers((kSeconds - 1) * 25, kSeconds * 25 - 1));
}

class PooledClips : public CRecordingFixture
{
protected:
    PooledClips() : CRecordingFixture(0) {}
};

TEST_F(PooledClips, EndThemselvesWithinTheirBacklogAndEncryptEveryFile)
{
    const int shown = PlayAndHoldAt(5);
    QVClipsParam request = ClipRequest();
    request.iMaxSize = 1000;
    request.iSaveMode = 1;
    m_player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_RECORD_FINISHED)
        {
            request.iSaveMode = 0;
            Configure("SetRecordEncryptKey", R"("secret")");
            EXPECT_EQ(StartClip(request), QV_OK);
        }
    });
    ASSERT_EQ(StartClip(request), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return Saved().size() >= 3 && QV_IsClips(Handle()) == 1; }));
    m_player.OnStatus({});
    PlayOnAndHoldAt(shown + 1);
    QV_StopClips(Handle());

    const std::vector<std::string> files = Saved();
    EXPECT_EQ(ReadFile(files[0]).size(), 1000U);
    EXPECT_EQ(std::ranges::count_if(files, [](const std::string& path) { return ReadText(path).starts_with("ZQRB"); }),
              1);
}

class FrameBack : public CRecordingFixture
{
protected:
    FrameBack() : CRecordingFixture(kNoPool) {}
};

TEST_F(FrameBack, StepsThroughEveryFrameAndPlaysOnAfterwards)
{
    const int held = PlayAndHoldAt(30);
    EXPECT_EQ(Step(-28), Numbers(held - 1, held - 28));
    EXPECT_EQ(Step(2), Numbers(held - 27, held - 26));
    EXPECT_EQ(QV_IsFrame(Handle()), 1);
    EXPECT_EQ(QV_GetOSDTimeEx(Handle()), kRecordingBeginMs + (held - 26) * 40);
    EXPECT_EQ(ReplayFiles().size(), 1U);

    m_player.Forget();
    ASSERT_EQ(QV_FrameEx(Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
    EXPECT_EQ(QV_IsFrame(Handle()), 0);
    EXPECT_THAT(ReplayFiles(), IsEmpty());
    ASSERT_TRUE(Window().WaitForAtLeast(held + 30));
    EXPECT_EQ(m_player.Decoded().front(), held + 1);
}

TEST_F(FrameBack, GivesTheWindowBackWhateverEndsIt)
{
    const std::function<void()> endings[] = {
        [&] { EXPECT_EQ(QV_Normal(Handle()), QV_OK); },
        [&] { EXPECT_EQ(QV_ReversePlay(Handle(), 0), QV_OK); },
        [&] {
            EXPECT_EQ(Seek(m_player, 4, {.zoneMinutes = 480}), QV_OK);
            EXPECT_TRUE(Window().WaitForNumber(100));
            EXPECT_EQ(QV_Normal(Handle()), QV_OK);
        },
        [&] {
            // Forward, past all that the replay holds.
            EXPECT_TRUE(WaitUntil([&] { return QV_Frame(Handle(), 0) != QV_OK || ReplayFiles().empty(); }));
        },
    };
    int held = PlayAndHoldAt(3);
    for (const auto& end : endings)
    {
        EXPECT_EQ(Step(-1), Numbers(held - 1, held - 1));
        end();
        EXPECT_THAT(ReplayFiles(), IsEmpty());
        ASSERT_TRUE(m_player.WaitForMorePictures());
        held = Hold();
        EXPECT_EQ(held, m_player.Shown().back());
    }
    Step(-1);
    EXPECT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    EXPECT_THAT(ReplayFiles(), IsEmpty());
}

TEST_F(FrameBack, AnswersWhyItCannotStartAndKeepsThePicture)
{
    ASSERT_EQ(QV_SetInstantEnable(Handle(), QV_PLAY_BACK, 0), QV_OK);
    const int held = PlayAndHoldAt(3);
    EXPECT_EQ(QV_Frame(Handle(), 1), QV_ERR_NO_INSTANT_DATA);
    EXPECT_EQ(Step(1), Numbers(held + 1, held + 1));
    EXPECT_THAT(ReplayFiles(), IsEmpty());
}

} // namespace
} // namespace Test
