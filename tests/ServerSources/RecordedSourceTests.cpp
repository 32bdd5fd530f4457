#include "Common/KlsSession.h"
#include "PlayerCore/PortRanges.h"
#include "PlayerCore/SdkRegistry.h"
#include "Runtime/BoundedCopy.h"
#include "SdkSupport/Sdk.h"
#include "ServerSources/Owner.h"
#include "StreamPlayback/PictureFetch.h"
#include "StreamPlayback/TakeStream.h"
#include "Support/MediaFolder.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using namespace QuorvidPluginManager;
using testing::Each;
using testing::ElementsAre;
using testing::Field;

constexpr char kUrl[] = "rtsp://local/1";
constexpr std::string_view kToken = R"({"token":"t"})";
constexpr size_t kOldBlockSize = 64;

class RecordedServerSources : public testing::Test
{
protected:
    RecordedServerSources()
    {
        m_media.AddCamera(1);
        // A start that fails shows in the tests themselves, which find no source.
        static_cast<void>(StartEnvironmentSdks({}));
        static_cast<void>(InitEnvDLL(QV_MODE_RIVLET));
    }

    ~RecordedServerSources() override
    {
        m_facade.StopTakeStream();
        EXPECT_TRUE(WaitUntil([&] { return m_kls->OpenHandles() + m_rivlet->OpenHandles() == 0; }));
        EndEnvironmentSdks();
        const CScopedLock lock(g_mutexKLSSession);
        EXPECT_TRUE(g_vKLSSession.empty());
    }

    template <typename Param>
    Param Record()
    {
        Param param;
        param.pFuncCallBack = &m_owner;
        param.strURL = kUrl;
        param.strBeginTime = "20240101T000000";
        param.strEndTime = "20240101T000010";
        param.iStreamID = 7;
        return param;
    }

    /// The frames up to the next end mark. Later blocks are looked at afresh.
    std::vector<int> TakeFrames()
    {
        EXPECT_TRUE(m_owner.WaitForBlocks(QV_STREAM_PLAYBACK_FINISH));
        m_blocks = m_owner.Blocks();
        const std::vector<int> frames = m_owner.Frames();
        m_owner.Forget();
        return frames;
    }

    int StartPictures(int transMode)
    {
        const StartPictureParam request{.cCameraID = kUrl,
                                        .iLen = sizeof kUrl - 1,
                                        .iTransMode = transMode,
                                        .iTokenLen = kToken.size(),
                                        .begin_time = "2024-01-01T02:00:00.000+02:00",
                                        .cTokenEx = kToken.data()};
        return m_facade.StartPicture(0, request, {.pFuncCallBack = &m_owner}, "", "");
    }

    CMediaFolder m_media;
    CSdk m_kls{kKlsSdk};
    CSdk m_rivlet{kRivletSdk};
    COwner m_owner;
    std::vector<COwner::Block> m_blocks;
    PlaybackLogical::CTakeStream m_facade;
};

TEST_F(RecordedServerSources, KlsBlocksTurnAtTheMarkAndNotAfterARefusal)
{
    // The frames that arrive judge the start.
    static_cast<void>(m_facade.TakeStreamFromKLSByTime(Record<KLSTakeStreamParam>()));
    EXPECT_EQ(TakeFrames(), Numbers(0, 99));
    EXPECT_THAT(m_blocks, Each(Field(&COwner::Block::streamId, 7)));

    ChangeParam turn{.iMode = QV_PLAY_MODE_BACKWARD_KEY_FRAMES, .pSeekTime = "20240101T000002"};
    m_kls->FailCall({.name = "KLSClient_OptimizedPlayBack", .code = 77, .times = 1});
    EXPECT_EQ(m_facade.ChangeMode(turn, 8), 77);
    EXPECT_EQ(m_facade.SeekByTimeEx("20240101T000003", nullptr, 9), QV_OK);
    EXPECT_EQ(TakeFrames(), Numbers(75, 99));
    EXPECT_THAT(m_blocks, Each(Field(&COwner::Block::reverse, false)));

    EXPECT_EQ(m_facade.ChangeMode(turn, 10), QV_OK);
    EXPECT_EQ(turn.iSpeed, 1);
    EXPECT_THAT(TakeFrames(), ElementsAre(50, 25, 0));
    EXPECT_EQ(m_blocks.front().type, QV_STREAM_PLAYBACK_NEW_STREAM_MARK);
    EXPECT_THAT(m_blocks, Each(Field(&COwner::Block::reverse, true)));

    EXPECT_EQ(m_facade.SeekByTimeEx("20240101T000001", nullptr, 11), QV_OK);
    EXPECT_THAT(TakeFrames(), ElementsAre(25, 0));
}

// What the server still had to send of the old position when it was asked for another keeps the old stream ID.
TEST_F(RecordedServerSources, KlsStampsTheNewStreamIdFromTheNewPositionsMarkOn)
{
    // Asked before the start, so that a stream that comes all at once cannot pass before the hold.
    m_owner.HoldNextData();
    static_cast<void>(m_facade.TakeStreamFromKLSByTime(Record<KLSTakeStreamParam>()));
    ASSERT_TRUE(m_owner.WaitUntilHolding());
    m_kls->SendBlock(QV_STREAM_DATA, Bytes(kOldBlockSize));
    m_facade.AwaitNewPosition(true);
    EXPECT_EQ(m_facade.SeekByTimeEx("20240101T000003", nullptr, 8), QV_OK);
    m_owner.Forget();
    m_owner.Release();

    EXPECT_TRUE(m_owner.WaitForBlocks(QV_STREAM_PLAYBACK_FINISH));
    std::vector<COwner::Block> blocks = m_owner.Blocks();
    const auto mark = std::ranges::find(blocks, QV_STREAM_PLAYBACK_NEW_STREAM_MARK, &COwner::Block::type);
    ASSERT_NE(mark, blocks.end());
    EXPECT_THAT(std::vector(blocks.begin(), mark), ElementsAre(Field(&COwner::Block::streamId, 7)));
    EXPECT_THAT(std::vector(mark, blocks.end()), Each(Field(&COwner::Block::streamId, 8)));
}

TEST_F(RecordedServerSources, KlsTakesThePlatformTypeFromAnyReferenceThatNamesIt)
{
    auto record = Record<KLSTakeStreamParam>();
    record.eStreamMode = QV_MODE_KLS_SESSION;
    // The frames that arrive judge the start.
    static_cast<void>(m_facade.TakeStreamFromKLSByTime(record));
    EXPECT_EQ(TakeFrames(), Numbers(0, 99));

    // Only that platform's sessions turn backward at the normal rate by a speed of their own.
    const std::pair<const char*, int> cases[] = {
        {R"({"platformType":"third"})", 0},
        {R"({"info":{"platformType" :  "zvx2"})", 1},
        {R"({"platformType":3})", 1},
    };
    for (const auto& [reference, speed] : cases)
    {
        const size_t codes = m_owner.Codes().size();
        m_kls->SendMessage(KLS_MSGNOTIFY_PLAY_REFERENCE, 0, reference);
        m_kls->SendMessage(KLS_MSGOPT_RECV_MSG_FROM_SERVER, 1);
        ASSERT_TRUE(m_owner.WaitForCodes(codes + 1));
        ChangeParam turn{.iMode = QV_PLAY_MODE_BACKWARD, .iSpeed = 0, .pSeekTime = "20240101T000002"};
        // The speed it writes back is what is judged.
        static_cast<void>(m_facade.ChangeMode(turn, 8));
        EXPECT_EQ(turn.iSpeed, speed) << reference;
    }
}

TEST_F(RecordedServerSources, KlsSendsItsSettingsAndOnlyTheChangesThatCount)
{
    auto record = Record<KLSTakeStreamParam>();
    record.iTaskSpeed = 0;
    record.bTokenEnable = true;
    record.sUserWaterContent = R"({"waterConfig":{"isWaterTrans":1}})";
    record.strLocalIP = R"(1","x":")";
    record.iRtspTimeout = 3;
    // The frames that arrive judge the start.
    static_cast<void>(m_facade.TakeStreamFromKLSByTime(record));
    EXPECT_EQ(TakeFrames(), Numbers(0, 99));

    StreamConfigValue accepted;
    m_facade.GetConfigValue(accepted);
    EXPECT_EQ(std::pair(accepted.iStreamTimeOut, accepted.iWaterMark), std::pair(3, 0));
    EXPECT_THAT(m_kls->Calls("KLSClient_SetSessionParams").back().arguments,
                ElementsAre(R"({"localIp":"1\",\"x\":\""})"));

    EXPECT_TRUE(m_facade.SetTakeStreamSpeed(2, true) && m_facade.SetTakeStreamSpeed(2, true));
    EXPECT_FALSE(m_facade.SetTakeStreamSpeed(-4, true));
    for (const int speed : {-3, 6, 7})
    {
        // The speeds that the server is asked for are judged below.
        static_cast<void>(m_facade.SetTakeStreamSpeed(speed, false));
    }
    std::vector<std::string> rates;
    EXPECT_TRUE(WaitUntil([&] { return m_kls->Calls("KLSClient_ChangeRate").size() == 4; }));
    for (const Engine::CallRecord& call : m_kls->Calls("KLSClient_ChangeRate"))
    {
        rates.push_back(call.arguments.front());
    }
    EXPECT_THAT(rates, ElementsAre("4", "-8", "64", "1"));

    m_kls->FailCall({.name = "KLSClient_Pause", .code = 78});
    EXPECT_FALSE(m_facade.PauseTakeStream(true, true));
    EXPECT_EQ(m_facade.GetLastErrorCode(), 78);
}

TEST_F(RecordedServerSources, KlsThumbnailsComeWholeOrNotAtAll)
{
    ASSERT_EQ(StartPictures(QV_PICTURE_KLS), QV_OK);
    GetPictureParamV20 request{.iDatatype = PlaybackLogical::kFetchForDisplay, .pSeekTime = "2024-01-01T02:00:01.500"};
    const auto fetch = [&](int type, uint32_t capacity, int expected) {
        Bytes buffer(capacity);
        uint32_t size = 1;
        EXPECT_EQ(m_facade.GetPictureDataV20(request, reinterpret_cast<char*>(buffer.data()), capacity, &size, type),
                  expected);
        buffer.resize(size);
        return buffer;
    };
    EXPECT_EQ(DecodeBytes(fetch(KLS_THUMBNAIL_GOP, 100'000, QV_OK)).numbers, Numbers(25, 49));
    EXPECT_THAT(DecodeBytes(fetch(0, 100'000, QV_OK)).numbers, ElementsAre(25));
    EXPECT_TRUE(fetch(0, 50, KLS_ERR_BUFFER).empty());
    EXPECT_EQ(m_facade.StopPicture(0), QV_OK);
}

TEST_F(RecordedServerSources, RivletThumbnailsGoToTheOwnerAndTheirSessionEndsThoughItsStopFails)
{
    ASSERT_EQ(StartPictures(QV_PICTURE_RIVLET), QV_OK);
    EXPECT_THAT(m_rivlet->Calls("Rivlet_SetSessionParams").front().arguments, ElementsAre(kToken));
    GetPictureParamV20 request{.begin_time = "20240101T000001", .end_time = "20240101T000002", .pUrl = kUrl};
    for (const std::vector<int>& expected : {std::vector{25, 50}, std::vector{25}})
    {
        m_owner.Forget();
        EXPECT_EQ(m_facade.GetPictureDataV20(request, nullptr, 0, nullptr, 1), QV_OK);
        EXPECT_TRUE(m_owner.WaitForBlocks(QV_STREAM_DATA, std::ssize(expected)));
        EXPECT_EQ(m_owner.Frames(), expected);
        // Both fields have the same size.
        static_cast<void>(XRT_Strcpy_s(request.end_time, request.begin_time));
    }

    m_rivlet->FailCall({.name = "Rivlet_Stop", .code = RIVLET_ERR_NETWORK});
    EXPECT_EQ(m_facade.StopPicture(0), 0x0E4A0009);
}

TEST_F(RecordedServerSources, ADragSendsTheKeyFrameAlsoAfterTheEnd)
{
    for (const int transMode : {QV_PICTURE_KLS, QV_PICTURE_RIVLET})
    {
        // The frames that arrive judge the start.
        static_cast<void>(transMode == QV_PICTURE_KLS
                              ? m_facade.TakeStreamFromKLSByTime(Record<KLSTakeStreamParam>())
                              : m_facade.TakeStreamFromDrovByTime(Record<DeviceTakeStreamParam>()));
        EXPECT_EQ(TakeFrames(), Numbers(0, 99));
        ASSERT_EQ(StartPictures(transMode), QV_OK);
        const GetPictureParamV20 request{.iDatatype = PlaybackLogical::kFetchForDisplay,
                                         .pSeekTime = "2024-01-01T00:00:02.700",
                                         .dwIntervalTime = PlaybackLogical::kDragInterval,
                                         .iDrag = 1};
        EXPECT_EQ(m_facade.GetPictureDataV20(request, nullptr, 0, nullptr, 0), QV_OK);
        ASSERT_TRUE(m_owner.WaitForBlocks(QV_STREAM_DATA));
        EXPECT_THAT(m_owner.Frames(), ElementsAre(50));
        EXPECT_EQ(m_facade.StopPicture(1), QV_OK);
        m_owner.Forget();
    }
}

} // namespace
} // namespace Test
