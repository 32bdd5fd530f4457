#include "Common/SdkEntryPoints.h"
#include "PlayerCore/SdkRegistry.h"
#include "SdkSupport/Sdk.h"
#include "ServerSources/Owner.h"
#include "StreamLive/RealStreamWrapper.h"
#include "StreamPlayback/TakeStream.h"
#include "Support/MediaFolder.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using testing::ElementsAre;

constexpr int64_t kBegin = kRecordingBeginMs / 1000;

/// The parameter chooses the start call: 0 directly, 1 by way of a platform.
class Gateway : public testing::TestWithParam<int>
{
protected:
    Gateway()
    {
        m_media.AddCamera(1);
        // The two libraries export the same names.
        EXPECT_EQ(QuorvidPluginManager::InitEnvDLL(QV_MODE_RIVLET), QV_OK);
    }

    ~Gateway() override
    {
        QuorvidPluginManager::EndEnvironmentSdks();
        SdkEntryPoints::Pxg.Unload();
    }

    void StartLive(const std::string& url = "rtsp://local/1")
    {
        // The statuses judge the start.
        static_cast<void>(m_live.StartTakeStream(
            m_owner, {.enumSrc = RealStreamSrc::Pxg, .strUrl = url, .stGateway = {.number = GetParam()}}));
    }

    void StartRecorded(const std::string& url = "rtsp://local/1")
    {
        PXGTakeStreamParam param;
        param.pFuncCallBack = &m_owner;
        param.tBeginTime = kBegin + 1;
        param.tEndTime = kBegin + 10;
        param.iStreamMode = GetParam();
        param.strShortUrl = url;
        // The frames that arrive judge the start.
        static_cast<void>(m_facade.TakeStreamFromPXGByTime(param));
    }

    void ExpectOneStartAndNoSession()
    {
        EXPECT_EQ(m_gateway->Calls(GetParam() == 1 ? "Rivlet_StartStream_Downplat" : "Rivlet_StartStream").size(), 1U);
        EXPECT_TRUE(WaitUntil([&] { return m_gateway->OpenHandles() == 0; }));
        EXPECT_EQ(m_rivlet->Calls("Rivlet_CreateSession").size(), 0U);
    }

    CMediaFolder m_media;
    CSdk m_rivlet{kRivletSdk};
    CSdk m_gateway{kGatewaySdk};
    COwner m_owner;
    PreviewLogical::CRealStreamWrapper m_live;
    PlaybackLogical::CTakeStream m_facade;
};

TEST_P(Gateway, LiveSourceDeliversTheHeadAndEveryFrameAndReportsABreak)
{
    ASSERT_EQ(QuorvidPluginManager::LoadPXG_SDK(), QV_OK);
    StartLive();
    ASSERT_TRUE(m_owner.WaitForCodes(1) && m_owner.WaitForBlocks(QV_STREAM_DATA, 15));
    EXPECT_EQ(m_live.MakeKeyFrame(), QV_OK);
    m_gateway->BreakStreams();
    ASSERT_TRUE(m_owner.WaitForCodes(2));
    m_live.StopTakeStream(m_owner);

    EXPECT_THAT(m_owner.Codes(), ElementsAre(QV_OK, QV_ERR_GATEWAY_BROKEN));
    EXPECT_EQ(m_owner.Blocks().front().type, QV_STREAM_HEAD);
    EXPECT_EQ(m_owner.Frames(), Numbers(0, static_cast<int>(m_owner.Blocks().size()) - 2));
    ExpectOneStartAndNoSession();
}

TEST_P(Gateway, RecordedSourceDeliversItsRangeSeeksAndReportsABreak)
{
    ASSERT_EQ(QuorvidPluginManager::LoadPXG_SDK(), QV_OK);
    StartRecorded();
    ASSERT_TRUE(m_owner.WaitForBlocks(QV_STREAM_PLAYBACK_FINISH));
    EXPECT_EQ(m_owner.Blocks().front().type, QV_STREAM_HEAD);
    EXPECT_EQ(m_owner.Frames(), Numbers(25, 99));

    m_owner.Forget();
    const QVTime third{2024, 1, 1, 0, 0, 3};
    ChangeParam change{.iMode = QV_PLAY_MODE_BACKWARD};
    EXPECT_EQ(m_facade.SeekByTimeEx("20240101T000003", "", 1), QV_ERR_STREAM_NOT_OPEN);
    EXPECT_EQ(m_facade.ChangeMode(change, 1), QV_ERR_STREAM_NOT_OPEN);
    EXPECT_TRUE(m_facade.PauseTakeStream(true, true) && m_facade.SetTakeStreamSpeed(-4, true));
    EXPECT_EQ(m_facade.SeekByTime(&third, nullptr), QV_OK);
    ASSERT_TRUE(m_owner.WaitForBlocks(QV_STREAM_PLAYBACK_FINISH));
    EXPECT_EQ(m_owner.Blocks().front().type, QV_STREAM_HEAD);
    EXPECT_EQ(m_owner.Frames(), Numbers(75, 99));

    m_gateway->BreakStreams();
    ASSERT_TRUE(m_owner.WaitForCodes(2));
    EXPECT_THAT(m_owner.Codes(), ElementsAre(QV_OK, QV_ERR_GATEWAY_BROKEN));
    m_facade.StopTakeStream();
    ExpectOneStartAndNoSession();
}

TEST_P(Gateway, BothSourcesReportAMissingLibraryAndAnUnknownCamera)
{
    const auto startBoth = [&](size_t codesBefore) {
        StartLive("rtsp://local/9");
        EXPECT_TRUE(m_owner.WaitForCodes(codesBefore + 1));
        m_live.StopTakeStream(m_owner);
        StartRecorded("rtsp://local/9");
        EXPECT_TRUE(m_owner.WaitForCodes(codesBefore + 2));
    };
    startBoth(0);
    ASSERT_EQ(QuorvidPluginManager::LoadPXG_SDK(), QV_OK);
    startBoth(2);
    EXPECT_THAT(m_owner.Codes(),
                ElementsAre(QV_ERR_SDK_ENTRY_MISSING, QV_ERR_SDK_ENTRY_MISSING, PXG_ERR_NO_CAMERA, PXG_ERR_NO_CAMERA));
    EXPECT_TRUE(WaitUntil([&] { return m_gateway->OpenHandles() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(ByEitherCall, Gateway, testing::Values(0, 1));

} // namespace
} // namespace Test
