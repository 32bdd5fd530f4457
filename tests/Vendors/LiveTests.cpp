#include "HostSupport/Site.h"

#include "Support/ChildProcess.h"
#include "Support/ThisProcess.h"
#include "Support/Wait.h"
#include "quorvid/sdk/mqc.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using testing::ElementsAreArray;

std::vector<Bytes> HeadsOf(const CPlayer& player)
{
    std::vector<Bytes> heads;
    for (const Block& block : player.Blocks())
    {
        if (block.type == QV_STREAM_HEAD)
        {
            heads.push_back(block.bytes);
        }
    }
    return heads;
}

void ExpectWholeStreamFromFirstFrame(const CPlayer& player)
{
    EXPECT_EQ(player.Blocks().front().type, QV_STREAM_HEAD);
    EXPECT_EQ(HeadsOf(player).size(), 1U);
    const DecodedVideo video = DecodeBytes(player.Stream());
    ASSERT_GE(video.numbers.size(), 10U);
    EXPECT_EQ(std::vector(video.numbers.begin(), video.numbers.begin() + 10), Numbers(0, 9));
    EXPECT_EQ(video.complaints, "");
}

class Live : public testing::TestWithParam<Source>
{
protected:
    CSite m_site{{}, {.frames = 60 * kRate}};
    CPlayer m_player{m_site};
};

TEST_P(Live, ShowsTheCameraFromItsFirstKeyFrame)
{
    ASSERT_EQ(GetParam().start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForAtLeast(12));
    EXPECT_EQ(QV_ForceIFrame(m_player.Handle()), QV_ERR_UNSUPPORTED);
    ASSERT_EQ(QV_StopRealPlay(m_player.Handle()), QV_OK);

    EXPECT_TRUE(std::ranges::is_sorted(m_player.Shown()));
    ExpectWholeStreamFromFirstFrame(m_player);
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STARTED), 1U);
    EXPECT_TRUE(m_site.WaitForOpenSessions(GetParam().sdk, 0));
}

INSTANTIATE_TEST_SUITE_P(, Live,
                         testing::Values(kKwomoLive, kKwomoLiveBehindDevice, kMulticast, kMqcLive, kDahuaLive,
                                         kDahuaLiveByJson),
                         NameOf);

class LiveCase : public testing::Test
{
protected:
    CSite m_site;
    CPlayer m_player{m_site};
};

TEST_F(LiveCase, MulticastMakesUpAMissingHeadAndLosesNoBlock)
{
    m_site.Sdk(kMulticastSdk)->LeaveOutHead();
    ASSERT_EQ(kMulticast.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForAtLeast(12));
    ExpectWholeStreamFromFirstFrame(m_player);
}

TEST_F(LiveCase, MulticastShowsWhatFfmpegSendsToAUdpPort)
{
    const std::string url = "udp://127.0.0.1:" + std::to_string(FreePort(Transport::Udp));
    const CChildProcess sender({"ffmpeg", "-nostdin", "-v", "error", "-re", "-stream_loop", "-1", "-i",
                                ClipPath({.gop = 5, .mark = 7}), "-c", "copy", "-f", "mpegts", url + "?pkt_size=1316"});
    const std::string json = R"({"sUrl":")" + url + R"("})";
    ASSERT_EQ(QV_StartRealPlayMuticast(m_player.Handle(), m_player.Window().Id(), 1, json.c_str()), QV_OK);
    EXPECT_TRUE(m_player.Window().WaitForMark(7));
    EXPECT_TRUE(m_player.WaitForMorePictures());
}

TEST_F(LiveCase, ABrokenMqcStreamIsReportedAndClosesItself)
{
    CSdk& sdk = m_site.Sdk(kMqcSdk);
    ASSERT_EQ(kMqcLive.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    sdk->BreakStreams();

    const std::optional<Status> broken = m_player.WaitFor(QV_STATUS_STREAM_ABNORMAL);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->errorCode, MQC_MSG_BROKEN);
    EXPECT_TRUE(WaitUntil([&] { return sdk->OpenHandles() == 0; }));
    EXPECT_EQ(QV_StopRealPlay(m_player.Handle()), QV_OK);
    EXPECT_TRUE(HoldsFor([&] { return sdk->Calls("MQC_Close").size() == 1; }));
}

TEST_F(LiveCase, MqcDescriptionsBecomeHeadsEvenWhenShort)
{
    CSdk& sdk = m_site.Sdk(kMqcSdk);
    sdk->LeaveOutHead();
    sdk->FallSilent();
    ASSERT_EQ(kMqcLive.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_STARTED));
    sdk->SendBlock(MQC_DATA_DESCRIPTION, {9, 8, 0, 0, 0x10, 0x71, 0, 0, 0, 1});
    sdk->SendBlock(3, {1, 2, 3});
    sdk->SendBlock(MQC_DATA_FORMAT, {2, 0, 5});
    ASSERT_TRUE(m_player.WaitForBlocks(2));

    Bytes described{'Z', 'Q', 'R', 'B', 1, 1, 0, 0, 13, 0, 0, 1, 0x10, 0x71};
    Bytes formatted{'Z', 'Q', 'R', 'B', 1, 1, 0, 0, 2, 0, 5};
    described.resize(QV_STREAM_HEAD_SIZE);
    formatted.resize(QV_STREAM_HEAD_SIZE);
    described[26] = 9;
    EXPECT_THAT(HeadsOf(m_player), ElementsAreArray({described, formatted}));
}

TEST_F(LiveCase, ASilentKwomoCameraIsReportedWithBothCodes)
{
    m_site.Sdk(kKwomoSdk)->FallSilent(5);
    ASSERT_EQ(m_player.Configure(R"({"generalconfig":{"GlobalRtspTimeout":1}})"), QV_OK);
    ASSERT_EQ(kKwomoLive.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_ABNORMAL, 2));

    const std::vector<Status> reports = m_player.Statuses(QV_STATUS_STREAM_ABNORMAL);
    EXPECT_EQ(reports[0].type, QV_STATUS_TYPE_KWOMO);
    EXPECT_EQ(reports[0].errorCode, 0x0E490A2C);
    EXPECT_EQ(reports[1].errorCode, 2604);
}

TEST_F(LiveCase, KwomoCanBeReleasedUnderALiveViewAndStartedAgain)
{
    EXPECT_EQ(QV_SetTokenParamsKwomo(m_player.Handle(), "token", 5), QV_ERR_KWOMO_NOT_LOADED);
    ASSERT_EQ(kKwomoLive.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    EXPECT_EQ(QV_UnInitEnv_Kwomo(), QV_OK);
    EXPECT_EQ(m_site.Sdk(kKwomoSdk)->OpenSessions(), 0U);
    EXPECT_EQ(QV_StopRealPlay(m_player.Handle()), QV_OK);

    ASSERT_EQ(kKwomoLive.start(m_site, m_player, {}), QV_OK);
    EXPECT_TRUE(m_player.WaitForMorePictures());
}

TEST_F(LiveCase, AGeneralStartRefusesBadTextsAndLeavesThePictureRunning)
{
    ASSERT_EQ(kDahuaLiveByJson.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());

    const std::string login = R"("LoginID":")" + m_site.DahuaLogin() + '"';
    for (const std::string& members :
         {std::string(), std::string("broken"), std::string(R"("noChannel":1)"), login + R"(,"iPlayType":1)",
          login + R"(,"iPlayType":2)", login + R"(,"SecretKey":")" + std::string(32, 'k') + '"'})
    {
        EXPECT_EQ(StartGeneral(m_player, members), QV_ERR_PARAMS) << members;
    }
    EXPECT_EQ(QV_StartPlayGeneral(m_player.Handle(), "{}", 3), QV_ERR_PARAMS);
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STOPPED), 0U);
    EXPECT_TRUE(m_player.WaitForMorePictures());

    // An empty text is a failure, and starts all the same.
    EXPECT_EQ(StartGeneral(m_player, login + R"(,"SecretKey":"","noChannel":)" + std::to_string(kCamera)), -1);
    EXPECT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_STARTED, 2));
}

} // namespace
} // namespace Test
