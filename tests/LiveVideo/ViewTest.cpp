#include "HostSupport/Recording.h"
#include "LiveVideo/LiveFixture.h"
#include "Support/ThisProcess.h"
#include "quorvid/sdk/vantor.h"

#include <gmock/gmock.h>

#include <ctime>
#include <functional>

namespace Test
{
namespace
{

using LiveView = CLiveFixture;
using testing::ElementsAre;
using testing::IsEmpty;

struct Road
{
    const char* name;
    int streamMode;
    bool withoutHead;
};

class LiveRoad : public CLiveFixture, public testing::WithParamInterface<Road>
{};

TEST_P(LiveRoad, ShowsTheFramesInOrderAndHandsOverAPlayableStream)
{
    m_host.Device()->LeaveOutHead(GetParam().withoutHead);
    ASSERT_EQ(m_player.StartLive(kH264Camera, GetParam().streamMode), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForAtLeast(25));
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE));
    EXPECT_EQ(QV_SetStreamDataCallBack(Handle(), nullptr, nullptr), QV_ERR_NOT_PLAYING);
    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);

    for (const int status :
         {QV_STATUS_STREAM_STARTED, QV_STATUS_DECODE_STARTED, QV_STATUS_FIRST_PICTURE, QV_STATUS_STREAM_STOPPED})
    {
        EXPECT_EQ(m_player.Count(status), 1U) << "status " << status;
    }
    EXPECT_EQ(m_player.Statuses(QV_STATUS_STREAM_STARTED).at(0).type, QV_STATUS_TYPE_STREAM);

    // A live view that falls behind skips to a key frame, so only the order is certain.
    const std::vector<int> played = m_player.Decoded();
    EXPECT_EQ(played.at(0), 0);
    EXPECT_EQ(std::ranges::adjacent_find(played, std::greater_equal()), played.end()) << testing::PrintToString(played);

    const std::vector<Block> blocks = m_player.Blocks();
    EXPECT_EQ(blocks.at(0).type, QV_STREAM_HEAD);
    const DecodedVideo received = DecodeBytes(m_player.Stream());
    EXPECT_THAT(received.complaints, IsEmpty());
    EXPECT_EQ(received.numbers, Numbers(0, static_cast<int>(blocks.size()) - 2));
    EXPECT_TRUE(SessionsClose());
    EXPECT_EQ(m_player.BlockCount(), blocks.size());
}

INSTANTIATE_TEST_SUITE_P(Device, LiveRoad,
                         testing::Values(Road{"Channel", QV_MODE_DEVICE, false},
                                         Road{"ChannelWithoutHead", QV_MODE_DEVICE, true},
                                         Road{"Zero", QV_MODE_ZERO_CHANNEL, false},
                                         Road{"ZeroWithoutHead", QV_MODE_ZERO_CHANNEL, true}),
                         [](const auto& road) { return road.param.name; });

TEST_F(LiveView, ASecondStartShowsAnotherCodecInTheSameDecoder)
{
    Play(kH264Camera);
    Play(kH265Camera);
    Play(kH265Camera);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_NEW_STREAM, 3));
    EXPECT_TRUE(m_player.WaitForMorePictures());
    EXPECT_EQ(m_player.Count(QV_STATUS_DECODE_STARTED), 1U);
    EXPECT_TRUE(WaitUntil([this] { return m_host.Device()->OpenSessions() == 1; }));
}

TEST_F(LiveView, ASecondStartMovesToItsWindow)
{
    Play(kH264Camera);
    const CWindow other;
    ASSERT_EQ(StartIn(other.Id(), kH265Camera), QV_OK);
    ASSERT_TRUE(other.WaitForMark(kH265Camera));
    EXPECT_NE(m_player.Window().ShownLabel().mark, kH265Camera);
}

TEST_F(LiveView, ShowsAgainAfterStopsThatOvertookTheDecodersStart)
{
    for (size_t round = 1; round <= 10; ++round)
    {
        const size_t blocks = m_player.BlockCount();
        ASSERT_EQ(m_player.StartLive(kH264Camera), QV_OK);
        ASSERT_TRUE(m_player.WaitForBlocks(blocks + round % 2));
        ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);
        EXPECT_EQ(QV_StartPlayHandle(Handle(), m_player.Window().Id()), QV_ERR_NOT_PLAYING);
    }
    Play(kH265Camera);
}

TEST_F(LiveView, AStreamWithoutAWindowIsStoppedUnlessItGetsOneOrIsReplaced)
{
    CPlayer replaced(m_host);
    CPlayer forgotten(m_host);
    const QVRealStreamParam request = m_host.LiveRequest(kH264Camera);
    EXPECT_EQ(QV_StartPlayHandle(Handle(), m_player.Window().Id()), QV_ERR_NOT_PLAYING);
    m_player.OnStatus([this](const Status& status) {
        if (status.status == QV_STATUS_DECODE_STARTED)
        {
            EXPECT_EQ(QV_StartPlayHandle(Handle(), m_player.Window().Id()), QV_OK);
        }
    });
    for (const int handle : {Handle(), replaced.Handle(), forgotten.Handle()})
    {
        ASSERT_EQ(QV_StartRealPlay(handle, &request), QV_OK);
    }
    ASSERT_EQ(replaced.StartLive(kH265Camera), QV_OK);

    ASSERT_TRUE(forgotten.WaitFor(QV_STATUS_STREAM_STOPPED));
    EXPECT_TRUE(m_player.Window().WaitForAtLeast(m_player.Window().ShownNumber() + 10));
    EXPECT_TRUE(replaced.Window().WaitForAtLeast(replaced.Window().ShownNumber() + 3));
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STOPPED), 0U);
    EXPECT_EQ(replaced.Count(QV_STATUS_STREAM_STOPPED), 1U);

    // The decoder that was left running has no window, and must not be kept.
    ASSERT_EQ(forgotten.StartLive(kH264Camera), QV_OK);
    EXPECT_TRUE(forgotten.Window().WaitForMark(kH264Camera));
}

TEST_F(LiveView, ARefusedStartLeavesThePictureRunning)
{
    struct Case
    {
        int streamMode;
        const char* url;
        int urlLength;
        int expected;
    };
    const Case cases[] = {
        {QV_MODE_HTTP, "http://a", 8, QV_ERR_UNSUPPORTED}, {QV_MODE_CLOUD, nullptr, 0, QV_ERR_UNSUPPORTED},
        {QV_MODE_HTTP, nullptr, 0, QV_ERR_PARAMS},         {QV_MODE_KLS, "", 0, QV_ERR_PARAMS},
        {QV_MODE_RIVLET, "rtsp://a", 7, QV_ERR_PARAMS},    {QV_MODE_DAHUA, nullptr, 0, QV_ERR_PARAMS}};
    Play(kH264Camera);
    for (const Case& one : cases)
    {
        EXPECT_EQ(m_player.StartLive({.eStreamMode = one.streamMode, .pUrl = one.url, .iUrlLen = one.urlLength}),
                  one.expected)
            << "mode " << one.streamMode;
    }
    const auto startMqc = [this](std::string_view json) {
        return QV_StartRealPlayMQC(Handle(), m_player.Window().Id(), json.data(), static_cast<int>(json.size()));
    };
    EXPECT_EQ(startMqc("[1]"), QV_ERR_PARAMS);
    EXPECT_EQ(startMqc(R"({"sUrl": "x", "iProtocol": 2})"), QV_ERR_UNSUPPORTED);
    const QVKwomoRealStreamParam kwomo{.hHandle = m_player.Window().Id()};
    EXPECT_EQ(QV_StartRealPlayKwomo(Handle(), &kwomo), QV_ERR_NOT_INITIALISED);

    EXPECT_TRUE(m_player.WaitForMorePictures());
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STOPPED), 0U);
}

TEST_F(LiveView, AFailedConnectGivesItsCodeAndTheNextStartPlays)
{
    constexpr int kNoSuchChannel = 0x0E460004;
    QVRealStreamParam noLogin = m_host.LiveRequest(kH264Camera);
    noLogin.LoginID = -1;
    // What would name a login, were its root an object.
    const std::string multicastInArray =
        R"([{"ZvxSDKmulticast": {"userID": )" + std::to_string(m_host.LoginId()) + R"(, "noChannel": 1}}])";
    const std::pair<std::function<int()>, int> failures[] = {
        {[&] { return m_player.StartLive(noLogin); }, QV_ERR_DEVICE_NO_LOGIN},
        {[this] { return m_player.StartLive(99); }, kNoSuchChannel},
        {[&] {
             return QV_StartRealPlayMuticast(Handle(), m_player.Window().Id(), QV_MULTICAST_BY_DEVICE,
                                             multicastInArray.c_str());
         },
         QV_ERR_DEVICE_NO_LOGIN},
    };

    for (size_t failed = 1; const auto& [start, code] : failures)
    {
        ASSERT_EQ(start(), QV_OK) << "start " << failed;
        const std::optional<Status> failure = m_player.WaitFor(QV_STATUS_STREAM_FAILED, failed++);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->errorCode, code) << *failure;
    }
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STARTED), 0U);
    Play(kH264Camera);
}

// Without its folder the device "local" is not there: live and recorded starts say that it cannot be reached.
TEST_F(LiveView, AStartWithoutTheFolderOfCamerasSaysThatItsDeviceCannotBeReached)
{
    constexpr int kUnreachable = QV_ERR_BASE + (QV_MODULE_DEVICE << 16) + LNK_DEV_ERR_UNREACHABLE;
    const CScopedVariable noFolder("QV_MEDIA_DIR", m_host.Media().PathOf("missing"));
    CPlayer playback(m_host, QV_PLAY_BACK);
    ASSERT_EQ(m_player.StartLive(kH264Camera), QV_OK);
    ASSERT_EQ(StartRecording(playback, RecordingRequest(m_host, kH264Camera, 0, 1)), QV_OK);
    for (const CPlayer* player : {&m_player, &playback})
    {
        const std::optional<Status> failure = player->WaitFor(QV_STATUS_STREAM_FAILED);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->errorCode, kUnreachable) << *failure;
    }
}

TEST_F(LiveView, ASilentCameraIsReportedOnceAndPlaysOnWhenItComesBack)
{
    Play(kH264Camera);
    m_host.Device()->FallSilent();
    EXPECT_EQ(m_player.WaitFor(QV_STATUS_STREAM_ABNORMAL).value().errorCode, QV_ERR_DEVICE_TIMEOUT);
    EXPECT_EQ(m_host.Device()->OpenSessions(), 1U);

    m_host.Device()->EndSilence();
    EXPECT_TRUE(m_player.WaitForMorePictures());
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_ABNORMAL), 1U);
}

TEST_F(LiveView, QueriesGiveTheCamerasValuesOnlyWhileItPlays)
{
    unsigned width = 0;
    unsigned height = 0;
    unsigned rate = 0;
    unsigned video = 0;
    unsigned system = 0;
    const auto ask = [&] {
        return std::vector{QV_GetPictureSize(Handle(), &width, &height), QV_GetFrameRate(Handle(), &rate),
                           QV_GetVideoFormat(Handle(), &video), QV_GetSystemFormat(Handle(), &system)};
    };
    EXPECT_THAT(ask(), testing::Each(QV_ERR_NOT_PLAYING));
    EXPECT_EQ(QV_GetOSDTime(Handle()), -1);
    EXPECT_EQ(QV_GetStreamTime(Handle()), -1);
    EXPECT_EQ(QV_SetDisplayRegion(Handle(), 0, 0, 1, 1), QV_ERR_NOT_PLAYING);

    const int64_t before = std::time(nullptr);
    Play(kH265Camera);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    EXPECT_THAT(ask(), testing::Each(QV_OK));
    EXPECT_THAT((std::vector{width, height, rate, video, system}), ElementsAre(192, 144, 10, 5, 2));
    for (const int64_t seconds : {QV_GetOSDTime(Handle()), QV_GetStreamTime(Handle())})
    {
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, std::time(nullptr) + 1);
    }

    // The label's lowest row begins with a red field.
    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0.05F, 0.85F, 0.2F, 0.95F), QV_OK);
    EXPECT_TRUE(WaitUntil([this] { return m_player.Window().Grab().AtFraction(0.5, 0.5).IsNear(kRed); }));

    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);
    EXPECT_THAT(ask(), testing::Each(QV_ERR_NOT_PLAYING));
}

TEST_F(LiveView, AHeadInMidStreamChoosesTheDecoder)
{
    Play(kH264Camera);
    SendGatewayHead("dahua");
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE, 2));
    EXPECT_EQ(QV_GetStreamHeadType(Handle()), QVDeviceType_Dahua);

    // The own coding in that container goes back to the first decoder, whose callback is still set.
    SendGatewayHead("db33");
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE, 3));
    EXPECT_EQ(QV_GetStreamHeadType(Handle()), QVDeviceType_Zvx);
    unsigned format = 0;
    EXPECT_EQ(QV_GetVideoFormat(Handle(), &format), QV_OK);
    EXPECT_EQ(format, 0x0100U);
    EXPECT_TRUE(m_player.WaitForMorePictures());
}

TEST_F(LiveView, HeadsOfAnySizeAreReadWithinIt)
{
    Play(kH264Camera);
    Bytes huge{'Z', 'Q', 'R', 'B'};
    huge.resize(5000);
    for (const Bytes& head : {Bytes{'Z', 'J', 'O', 'V'}, Bytes{'Z', 'Q', 'R', 'B', 2}, Bytes{4}, huge})
    {
        m_host.Device()->SendBlock(QV_STREAM_HEAD, head);
    }
    ASSERT_TRUE(m_player.WaitForBlocks(m_player.BlockCount() + 10));
    Play(kH265Camera);
}

// As a wall's tile that is maximised on a 4K screen, and restored.
TEST_F(LiveView, MemoryFollowsTheWindowBackDown)
{
    constexpr int kLargeWidth = 3840;
    constexpr int kLargeHeight = 2160;
    // A picture of that size, as it is decoded. Its canvas takes more.
    constexpr size_t kLargePictureBytes = size_t{kLargeWidth} * kLargeHeight * 3 / 2;
    Play(kH264Camera);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    const Picture small = m_player.Window().Grab();
    const size_t before = MemoryInUse();

    m_player.Window().Resize(kLargeWidth, kLargeHeight);
    ASSERT_TRUE(WaitUntil([&] { return MemoryInUse() > before + kLargePictureBytes / 2; }));
    m_player.Window().Resize(small.width, small.height);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    EXPECT_TRUE(WaitUntil([&] { return MemoryInUse() < before + kLargePictureBytes / 2; }))
        << MemoryInUse() - before << " bytes more than before";
}

} // namespace
} // namespace Test
