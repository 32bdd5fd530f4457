// Instant replay of a live view, and its download.

#include "Container/Head.h"
#include "InstantReplay/ReplayFixture.h"
#include "Support/Ffmpeg.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Test
{
namespace
{

using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

class CInstantFixture : public CReplayFixture
{
protected:
    explicit CInstantFixture(const IniSettings& settings = {}) : CReplayFixture(QV_PLAY_LIVE, settings) {}

    /// Starts a replay, and holds its first frame.
    void OpenReplay(bool again = false)
    {
        ASSERT_EQ(QV_StartInstant(Handle(), again), QV_OK);
        Hold();
        ASSERT_EQ(QV_SetInstantPlayedTime(Handle(), 0), 1);
    }

    int DownLoad(std::string& path, std::string_view area = "A", size_t room = QV_TEXT_SIZE)
    {
        QVDownLoadFileParam request{.llTagNumber = 17};
        SetText(request.szSystemCfgPath, m_folder.PathOf("new"));
        SetText(request.szAreaName, area);
        std::vector<char> buffer(room + 1);
        const int result = QV_DownLoadFile(Handle(), &request, buffer.data(), static_cast<int>(room));
        path = buffer.data();
        return result;
    }

    std::vector<int> DownLoadedFrames()
    {
        std::string path;
        EXPECT_EQ(DownLoad(path), QV_OK);
        return FramesOf(path);
    }
};

class Instant : public CInstantFixture
{};

class InstantFromBothBuffers : public CInstantFixture, public testing::WithParamInterface<bool>
{
protected:
    InstantFromBothBuffers()
    {
        if (GetParam())
        {
            QV_SetInstantBufferSize(Handle(), 1);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Buffer, InstantFromBothBuffers, testing::Bool(),
                         [](const auto& test) { return test.param ? "MemoryBlock" : "TimeWindow"; });

TEST_P(InstantFromBothBuffers, PausesStepsAndSeeksAndGivesTheLivePictureBack)
{
    ASSERT_TRUE(RunUpTo(44));
    EXPECT_EQ(QV_GetInstantPlayedTime(Handle()), -1);
    EXPECT_EQ(QV_StopInstant(Handle()), QV_ERR_NOT_PLAYING);
    OpenReplay();
    EXPECT_EQ(Window().ShownNumber(), 0);
    EXPECT_EQ(QV_IsPause(Handle()), 1);
    EXPECT_EQ(QV_GetInstantBegTime(Handle()), 0);
    EXPECT_EQ(QV_GetInstantEndTime(Handle()), 44 * kFrameMs);
    EXPECT_EQ(QV_StartPlayHandle(Handle(), Window().Id()), QV_ERR_UNSUPPORTED);
    ASSERT_EQ(ReplayFiles().size(), 1U);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(ReplayFiles()[0]).permissions(), perms::owner_read | perms::owner_write);

    // The stream goes on behind it.
    m_host.Device()->EndSilence();
    ASSERT_TRUE(m_player.WaitForBlocks(m_player.BlockCount() + 5));
    EXPECT_EQ(Step(3), Numbers(1, 3));
    ASSERT_EQ(QV_SetInstantPlayedTime(Handle(), 22 * kFrameMs + 5), 1);
    EXPECT_EQ(Window().ShownNumber(), 22);
    EXPECT_EQ(Step(-4), Numbers(21, 18));
    EXPECT_EQ(QV_IsFrame(Handle()), 1);
    EXPECT_EQ(QV_GetInstantPlayedTime(Handle()), 18 * kFrameMs);
    EXPECT_EQ(DownLoadedFrames(), Numbers(0, 44));

    ASSERT_EQ(QV_Normal(Handle()), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED));
    EXPECT_EQ(Window().ShownNumber(), 44);
    EXPECT_EQ(QV_Frame(Handle(), 0), QV_ERR_END_OF_FILE);

    m_player.Forget();
    ASSERT_EQ(QV_StopInstant(Handle()), QV_OK);
    EXPECT_THAT(ReplayFiles(), IsEmpty());
    ASSERT_TRUE(m_player.WaitForMorePictures() && Window().WaitForAtLeast(50));
    EXPECT_EQ(m_player.Decoded().front() % kGop, 0);
    EXPECT_EQ(QV_Frame(Handle(), 0), QV_ERR_UNSUPPORTED);
}

TEST_F(Instant, RepeatsAndChangesItsSpeed)
{
    ASSERT_TRUE(RunUpTo(49));
    ASSERT_EQ(QV_StartInstant(Handle(), 1), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED, 2));

    const auto speed = [&] {
        int level = 99;
        QV_GetPlaySpeed(Handle(), &level);
        return level;
    };
    for (const auto change : {QV_Fast, QV_Fast, QV_Fast, QV_Slow})
    {
        EXPECT_EQ(change(Handle()), QV_OK);
    }
    EXPECT_EQ(speed(), 2);
    EXPECT_EQ(QV_SetSpeed_V20(Handle(), -1, -1, -1), -3);
    EXPECT_EQ(QV_Normal(Handle()), QV_OK);
    EXPECT_EQ(QV_SetSpeed_V20(Handle(), 1, -1, -1), 1);
    EXPECT_EQ(speed(), 1);

    // A second start replaces it, and the stream's stop ends it.
    ASSERT_EQ(QV_StartInstant(Handle(), 1), QV_OK);
    EXPECT_EQ(speed(), 0);
    EXPECT_EQ(ReplayFiles().size(), 1U);
    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);
    EXPECT_THAT(ReplayFiles(), IsEmpty());
    EXPECT_EQ(QV_StopInstant(Handle()), QV_ERR_NOT_PLAYING);
}

TEST_F(Instant, IsSavedUnderItsNameInEitherFormat)
{
    std::string path;
    EXPECT_EQ(DownLoad(path), QV_ERR_NOT_PLAYING);
    ASSERT_TRUE(RunUpTo(14));
    EXPECT_EQ(DownLoad(path), QV_ERR_UNSUPPORTED);
    OpenReplay();
    EXPECT_EQ(DownLoad(path, "../x"), QV_ERR_PARAMS);
    EXPECT_EQ(DownLoad(path, "a:b"), QV_ERR_PARAMS);
    EXPECT_EQ(DownLoad(path, "A", 10), QV_ERR_BUFFER_TOO_SMALL);
    EXPECT_THAT(Saved(), IsEmpty());

    Configure("SetConvertToMP4Format", "1");
    ASSERT_EQ(DownLoad(path), QV_OK);
    EXPECT_THAT(path.substr(m_folder.Path().size()), MatchesRegex("/new/A_17_[0-9]+\\.mp4"));
    EXPECT_THAT(Probe(path, "format=format_name"), HasSubstr("mp4"));
    EXPECT_EQ(FramesOf(path), Numbers(0, 14));

    // A local file takes its place, and leaves the stream its buffer.
    CWindow other;
    ASSERT_EQ(QV_StartPlayFile(Handle(), other.Id(), path.c_str(), 1, nullptr, 0), QV_OK);
    EXPECT_THAT(ReplayFiles(), IsEmpty());
    EXPECT_TRUE(other.WaitForNumber(14));
    EXPECT_TRUE(RunUpTo(25));
    EXPECT_EQ(DownLoad(path), QV_ERR_UNSUPPORTED);
    OpenReplay();
    EXPECT_EQ(QV_StopPlayFile(Handle()), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(DownLoadedFrames(), Numbers(0, 25));

    // The player's end takes the replay file with it.
    ASSERT_EQ(m_player.Destroy(), QV_OK);
    EXPECT_TRUE(WaitUntil([] { return ReplayFiles().empty(); }));
}

TEST_F(Instant, GoesOnInANewBufferInMidStream)
{
    QV_SetInstantBufferSize(Handle(), 1);
    ASSERT_TRUE(RunUpTo(14));
    ASSERT_EQ(m_player.Configure(R"({"instance_config":{"instancetype":1,"fixtime":6}})"), QV_OK);
    ASSERT_TRUE(RunUpTo(33));
    OpenReplay();
    EXPECT_EQ(DownLoadedFrames(), Numbers(20, 33));
}

TEST_F(Instant, FallsBackToMemoryForAStreamThatTheWindowCannotRead)
{
    m_host.Device()->FallSilent();
    m_player.DropBlockBytes();
    ASSERT_EQ(m_player.StartLive(kCamera), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_STARTED));
    const Container::HeadBytes head = Container::WriteHead({});
    m_host.Device()->SendBlock(QV_STREAM_HEAD, {head.begin(), head.end()});
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_STARTED));
    ASSERT_EQ(StartClip(), QV_OK);
    const Bytes noise(1 << 20, 0x55);
    for (int count = 0; count < 3; ++count)
    {
        m_host.Device()->SendBlock(QV_STREAM_DATA, noise);
    }
    ASSERT_TRUE(WaitUntil([&] { return m_host.Log().find("change fix memory 5M") != std::string::npos; }));
    m_host.Device()->FallSilent(15);
    ASSERT_TRUE(Window().WaitForNumber(14));

    const Bytes clip = ReadFile(StopClip());
    EXPECT_GT(clip.size(), 3 * noise.size());
    EXPECT_EQ(FramesOf(clip), Numbers(0, 14));
    OpenReplay();
    EXPECT_EQ(DownLoadedFrames(), Numbers(0, 14));
}

TEST_F(Instant, FallsBackToMemoryWhereTheWindowsRingCannotBeMade)
{
    {
        const CScopedVariable noRingFolder("TMPDIR", "/proc/nowhere");
        ASSERT_TRUE(RunUpTo(0));
    }
    ASSERT_TRUE(RunUpTo(14));
    OpenReplay();
    EXPECT_EQ(DownLoadedFrames(), Numbers(0, 14));
}

TEST_F(Instant, OfTheOtherVendorsStreamStopsItsDecoderAndStartsItAgain)
{
    ASSERT_TRUE(RunUpTo(9));
    m_host.Device()->SendBlock(QV_STREAM_HEAD, Bytes(QV_STREAM_HEAD_SIZE, 0x04));
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_STARTED, 2));
    ASSERT_TRUE(RunUpTo(29));
    OpenReplay();
    EXPECT_EQ(Step(1), Numbers(11, 11));

    ASSERT_EQ(QV_StopInstant(Handle()), QV_OK);
    EXPECT_TRUE(RunUpTo(35));
}

TEST_F(Instant, LiesWithTheRingFilesWhenItCannotLieBesideTheLibrary)
{
    ASSERT_EQ(QV_SetStreamBufferPath(Handle(), m_folder.Path().c_str(), m_folder.Path().size()), QV_OK);
    ASSERT_TRUE(RunUpTo(5));

    // Unlike a read-only folder, a missing one stops the superuser too.
    const std::filesystem::path library = std::filesystem::canonical(DistPath());
    std::filesystem::rename(library, library.string() + "-away");
    OpenReplay();
    std::filesystem::rename(library.string() + "-away", library);
    EXPECT_EQ(Window().ShownNumber(), 0);
    EXPECT_EQ(Saved().size(), 1U);
    ASSERT_EQ(QV_StopInstant(Handle()), QV_OK);
    EXPECT_THAT(Saved(), IsEmpty());
}

class InstantOfThreeSeconds : public CInstantFixture
{
protected:
    InstantOfThreeSeconds() : CInstantFixture({{"InstanceType", 1}, {"Value", 3}}) {}
};

TEST_F(InstantOfThreeSeconds, ShowsTheNewestGopsThatLastAsLong)
{
    ASSERT_TRUE(RunUpTo(174));
    OpenReplay();
    EXPECT_EQ(Window().ShownNumber(), 20);
    EXPECT_EQ(DownLoadedFrames(), Numbers(20, 169));
}

class InstantOfAFewBytes : public CInstantFixture
{
protected:
    InstantOfAFewBytes() : CInstantFixture({{"InstanceType", 0}, {"Value", 5000}}) {}
};

TEST_F(InstantOfAFewBytes, HoldsTheNewestBytesInOrder)
{
    ASSERT_TRUE(RunUpTo(84));
    OpenReplay();
    std::string path;
    ASSERT_EQ(DownLoad(path), QV_OK);

    Bytes expected = m_player.Stream();
    ASSERT_GT(expected.size(), 2 * 5000U);
    expected.erase(expected.begin() + QV_STREAM_HEAD_SIZE, expected.end() - 5000);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Window().ShownNumber(), FramesOf(path).front());
}

TEST_F(Instant, ChecksItsSettings)
{
    CPlayer playback(m_host, QV_PLAY_BACK);
    EXPECT_EQ(QV_StartInstant(playback.Handle(), 0), QV_ERR_UNSUPPORTED);
    EXPECT_EQ(QV_SetInstantEnable(Handle(), QV_PLAY_BACK, 1), QV_ERR_PARAMS);
    EXPECT_EQ(QV_SetInstantEnable(playback.Handle(), QV_PLAY_LIVE, 1), QV_ERR_PARAMS);
    EXPECT_EQ(QV_SetStreamLimitSpeed(Handle(), -2, 0), QV_ERR_PARAMS);
    EXPECT_EQ(QV_SetStreamLimitSpeed(Handle(), 3, 0), QV_ERR_PARAMS);
    EXPECT_EQ(QV_SetStreamBufferPath(Handle(), nullptr, 1), QV_ERR_PARAMS);
    EXPECT_EQ(QV_SetStreamBufferPath(Handle(), nullptr, 0), QV_OK);
    EXPECT_EQ(QV_SetDataCallBack(0, 1, nullptr, nullptr), -1);
    EXPECT_EQ(QV_GetInstantBegTime(0), -1);
    EXPECT_EQ(QV_SetInstantPlayedTime(Handle(), 0), 0);

    // A failed start is ended by the stop, too.
    EXPECT_EQ(QV_StartInstant(Handle(), 0), QV_ERR_NO_INSTANT_DATA);
    QV_StopInstant(Handle());

    // The folder is read within its length, and is not touched before a stream starts. A change of the buffer made
    // before it does not make the ring, which would then lie where the path does not say.
    const std::string folder = m_folder.PathOf("rings");
    ASSERT_EQ(m_player.Configure(R"({"instance_config":{"instancetype":1,"fixtime":6}})"), QV_OK);
    ASSERT_EQ(QV_SetStreamBufferPath(Handle(), (folder + "tail").c_str(), folder.size()), QV_OK);
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(RunUpTo(3));
    EXPECT_TRUE(FileExists(folder));
    EXPECT_THAT(m_host.Log(), testing::Not(HasSubstr("tail")));
}

} // namespace
} // namespace Test
