#include "HostSupport/Site.h"

#include "Support/Wait.h"
#include "quorvid/sdk/kcv.h"

#include <thread>

namespace Test
{
namespace
{

const std::string kKey = std::to_string(kCamera);

class Cloud : public testing::Test
{
protected:
    ~Cloud() override { m_site.ExpectNotInLog(kKey); }

    int Start(const QVBackCloudParam& request) { return QV_StartCloudPlayBack(m_player.Handle(), &request); }

    int StartDownload()
    {
        return Start({.cInfoID = kKey.c_str(),
                      .iLen = static_cast<int>(kKey.size()),
                      .iLoginID = m_site.CloudLogin(),
                      .IsClearDecoderBuffer = 1,
                      .iDStreamType = QV_PLAY_MODE_FORWARD,
                      .bRecord = 1});
    }

    void StartAndWaitForPictures(const std::string& key = kKey)
    {
        ASSERT_EQ(Start(CloudRequest(m_site, m_player, key)), QV_OK);
        ASSERT_TRUE(m_player.WaitForMorePictures());
    }

    CSite m_site;
    CSdk& m_sdk = m_site.Sdk(kCloudSdk);
    CPlayer m_player{m_site, QV_PLAY_BACK};
};

TEST_F(Cloud, LoginsAreCheckedAndEnd)
{
    const QVLoginParam wrong{.szDeviceIP = "local", .szDeviceUserName = "operator", .szPassword = "wrong"};
    int64_t login = -1;
    EXPECT_EQ(QV_LogOutDevice(1), QV_ERR_CLOUD_NO_LOGIN_ENTRY);
    EXPECT_EQ(QV_LoginDevice(&wrong, nullptr), QV_ERR_PARAMS);
    EXPECT_EQ(QV_LoginDevice(&wrong, &login), QV_ERR_CLOUD_OTHER);

    EXPECT_EQ(QV_LogOutDevice(m_site.CloudLogin()), QV_OK);
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, kKey)), QV_OK);
    const std::optional<Status> failure = m_player.WaitFor(QV_STATUS_STREAM_FAILED);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorCode, QV_ERR_FIRST + KCV_ERR_NO_LOGIN);
}

TEST_F(Cloud, ADownloadIsTheWholeRecordingWithOrWithoutItsHead)
{
    for (const bool noHead : {false, true})
    {
        m_player.Forget();
        ASSERT_EQ(m_player.Configure(R"({"generalconfig":{"SetCloudDownLoadNoHead":)" + std::to_string(noHead) + "}}"),
                  QV_OK);
        ASSERT_EQ(StartDownload(), QV_OK);
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_FINISHED)) << noHead;
        EXPECT_EQ(m_player.Statuses().front().status, QV_STATUS_STREAM_STARTED);
        EXPECT_EQ(m_player.Blocks().front().type, noHead ? QV_STREAM_DATA : QV_STREAM_HEAD);
        EXPECT_EQ(DecodeBytes(m_player.Stream()).numbers, Numbers(0, kSeconds * kRate - 1));
        EXPECT_EQ(QV_StopCloudBack(m_player.Handle()), QV_OK);
    }
    EXPECT_EQ(QV_StopCloudBack(m_player.Handle()), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STOP_FAILED), 1U);
}

TEST_F(Cloud, ADownloadFailsWithItsHead)
{
    m_sdk->FailCall({"KCV_SDK_GetRecHead_V20", KCV_ERR_NO_CAMERA});
    ASSERT_EQ(StartDownload(), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_FAILED));
    EXPECT_EQ(m_player.BlockCount(), 0U);
}

TEST_F(Cloud, FailedReadsAreTriedAgainAndAtLastReported)
{
    m_sdk->FailCall({"KCV_SDK_PlaybackData_V20", KCV_ERR_READ, "", 3});
    StartAndWaitForPictures();
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_ABNORMAL), 0U);

    m_sdk->FailCall({"KCV_SDK_PlaybackData_V20", KCV_ERR_READ});
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, kKey)), QV_OK);
    EXPECT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_ABNORMAL));
}

TEST_F(Cloud, FramesLargerThanAReadAndBlocksOfAHeadsSizeArriveWhole)
{
    m_site.AddCamera(2, {.frames = 10, .paddedFrameSize = 600'000});
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, "2")), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Decoded(), Numbers(0, 9));

    m_player.Forget();
    m_sdk->CutBlocks(KCV_HEAD_SIZE);
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, kKey, {.beginSecond = 5})), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Decoded(), Numbers(125, 149));
}

TEST_F(Cloud, BadRequestsLeaveThePictureRunning)
{
    StartAndWaitForPictures();
    const std::string tooLong(KCV_KEY_SIZE, '1');
    QVBackCloudParam wrongLength = CloudRequest(m_site, m_player, kKey);
    ++wrongLength.iLen;
    QVBackCloudParam noBegin = CloudRequest(m_site, m_player, kKey);
    SetText(noBegin.pBeginTime, "");
    QVBackCloudParam noDay = CloudRequest(m_site, m_player, kKey);
    SetText(noDay.pBeginTime, "2024-02-30T00:00:00.000+08:00");
    for (const QVBackCloudParam& request : {wrongLength, noBegin, noDay, CloudRequest(m_site, m_player, tooLong)})
    {
        EXPECT_EQ(Start(request), QV_ERR_PARAMS);
    }
    EXPECT_TRUE(m_player.WaitForMorePictures());

    const CPlayer live(m_site);
    const QVBackCloudParam good = CloudRequest(m_site, m_player, kKey);
    EXPECT_EQ(QV_StartCloudPlayBack(live.Handle(), &good), QV_ERR_PARAMS);
    EXPECT_EQ(QV_StopCloudBack(live.Handle()), QV_ERR_UNSUPPORTED);
}

TEST_F(Cloud, ASeekTimeInTheKeyServesTheFirstStartOnly)
{
    StartAndWaitForPictures(kKey + "?seekTime=" + TimeText(5, kSiteTime));
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Decoded(), Numbers(125, 149));

    m_player.Forget();
    ASSERT_EQ(Seek(m_player, 2, kSiteTime), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    EXPECT_EQ(m_player.Decoded().front(), 50);
}

TEST_F(Cloud, AReTakePlaysTheRecordingThatTheHostHasNamedSince)
{
    m_site.AddCamera(2, {.mark = 2});
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, "2", {.endSecond = 2})), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());

    ReTakeStreamParam next{.byID = kKey.c_str(), .ibyIdLen = static_cast<int>(kKey.size()), .iDStreamType = 1};
    SetText(next.pBeginTime, TimeText(3, kSiteTime));
    SetText(next.pEndTime, TimeText(kSeconds, kSiteTime));
    ASSERT_EQ(QV_SetReTakeStreamParam(m_player.Handle(), &next, nullptr, 0), QV_OK);
    ASSERT_EQ(Seek(m_player, 5, kSiteTime), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForNumber(149));
    EXPECT_EQ(m_player.Window().ShownLabel().mark, 0);
}

class CloudWithoutPool : public testing::Test
{
protected:
    CSite m_site{{{"IsOpenStreamControl", -1}}};
    CSdk& m_sdk = m_site.Sdk(kCloudSdk);
    CPlayer m_player{m_site, QV_PLAY_BACK};
};

TEST_F(CloudWithoutPool, ARangeThatHasBeenPlayedIsTakenAgainOnlyWithClearedBuffers)
{
    ASSERT_EQ(kCloud.start(m_site, m_player, {.beginSecond = 5}), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));

    ASSERT_EQ(kCloud.start(m_site, m_player, {.endSecond = 1, .clearBuffer = false}), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED, 2));
    EXPECT_EQ(m_sdk->Calls("KCV_SDK_PlaybackStart_V20").size(), 1U);

    ASSERT_EQ(kCloud.start(m_site, m_player, {.endSecond = 1}), QV_OK);
    EXPECT_TRUE(m_player.WaitForDecoded(0));
}

// Without the pool a pause reaches the source, and its resume makes the reader read on after the end.
TEST_F(CloudWithoutPool, AResumeAfterTheEndReadsAgainAndTellsTheSameEndNoMore)
{
    ASSERT_EQ(kCloud.start(m_site, m_player, {.endSecond = 2}), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_FINISHED));
    const auto reads = [&] { return m_sdk->Calls("KCV_SDK_PlaybackData_V20").size(); };
    const size_t readsAtTheEnd = reads();

    ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
    ASSERT_EQ(QV_Pause(m_player.Handle(), 0), QV_OK);
    EXPECT_TRUE(WaitUntil([&] { return reads() > readsAtTheEnd; }));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Count(QV_STATUS_STREAM_FINISHED) == 1; }));

    ASSERT_EQ(Seek(m_player, 1, kSiteTime), QV_OK);
    EXPECT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_FINISHED, 2));
}

TEST_F(Cloud, SeeksAndTurnsWithinItsSessionWhileTheRecordingStillComes)
{
    ASSERT_EQ(m_player.Configure(R"({"generalconfig":{"SmoothSwithchMode":2}})"), QV_OK);
    // Each read takes long enough that the end is still far when the next order comes.
    m_player.OnBlock([](const Block&) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    m_site.AddCamera(kCamera, {.frames = 50 * kRate});
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, kKey, {.endSecond = 50})), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());

    ASSERT_EQ(Seek(m_player, 20, kSiteTime), QV_OK);
    ASSERT_TRUE(m_player.WaitForDecoded(20 * kRate));
    const QVTime earlier = TimeRecord(2, kSiteTime);
    ASSERT_EQ(QV_SeekByTime(m_player.Handle(), &earlier, nullptr), QV_OK);
    m_player.Forget();
    ASSERT_TRUE(m_player.WaitForDecoded(2 * kRate + 5));

    ASSERT_EQ(Turn(m_player, QV_PLAY_MODE_BACKWARD), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Window().ShownNumber(), 0);
    EXPECT_EQ(m_sdk->Calls("KCV_SDK_PlaybackStart_V20").size(), 1U);
}

TEST_F(Cloud, ExtractionWakesAFinishedReaderAtTheTimeAskedFor)
{
    StartAndWaitForPictures();
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_FINISHED));
    ASSERT_EQ(QV_SetExtractFrame(m_player.Handle(), 1, TimeText(3, kSiteTime).c_str(), 0), QV_OK);
    ASSERT_TRUE(m_player.WaitForDecoded(125));
    const std::vector<int> played = m_player.Decoded();
    EXPECT_EQ(std::vector(played.end() - 3, played.end()), (std::vector{75, 100, 125}));
}

TEST_F(Cloud, AStartAtAHighSpeedTakesKeyFramesOnly)
{
    m_site.AddCamera(kCamera, {.frames = 50 * kRate});
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, kKey, {.endSecond = 50})), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    ASSERT_EQ(QV_SetSpeed(m_player.Handle(), 5), 5);

    const std::string key = kKey + "?seekTime=" + TimeText(47, kSiteTime);
    m_player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_STREAM_STARTED)
        {
            m_player.Forget();
        }
    });
    ASSERT_EQ(Start(CloudRequest(m_site, m_player, key, {.endSecond = 50})), QV_OK);
    EXPECT_TRUE(WaitUntil([&] { return DecodeBytes(m_player.Stream()).numbers == std::vector{1175, 1200, 1225}; }));
}

} // namespace
} // namespace Test
