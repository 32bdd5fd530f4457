#include "HostSupport/Site.h"

#include "Support/Wait.h"
#include "quorvid/sdk/kwomo.h"

#include <array>
#include <filesystem>

namespace Test
{
namespace
{

const IniSettings kWithoutPool = {{"IsOpenStreamControl", -1}};

uint32_t ReadBigEndian(const Bytes& bytes, size_t at)
{
    return uint32_t{bytes.at(at)} << 24 | uint32_t{bytes.at(at + 1)} << 16 | uint32_t{bytes.at(at + 2)} << 8 |
           bytes.at(at + 3);
}

/// Makes the camera's recording undecodable: every slice of its MP4 file names a picture parameter set that it does
/// not have. The file's samples, key frames and parameter sets stay as they were.
void BreakSlices(CSite& site, const ClipRecipe& recipe)
{
    constexpr size_t kBoxHead = 8;
    constexpr size_t kLength = 4;
    constexpr uint8_t kTypeMask = 0x1F;
    constexpr int kSlice = 1;
    constexpr int kKeySlice = 5;
    constexpr std::array<uint8_t, 4> kSliceHead = {0x88, 0x00, 0x80, 0x7F}; // An I slice of parameter set 255.
    const std::string path = site.Media().PathOf(std::to_string(kCamera) + ".mp4");
    std::filesystem::remove(path);
    Bytes file = ReadFile(ClipPath(recipe));
    size_t box = 0;
    while (std::string(file.begin() + box + 4, file.begin() + box + kBoxHead) != "mdat")
    {
        box += ReadBigEndian(file, box);
    }
    const size_t end = box + ReadBigEndian(file, box);
    // The samples hold units of video, each after its length.
    for (size_t unit = box + kBoxHead; unit < end; unit += kLength + ReadBigEndian(file, unit))
    {
        const auto nal = file.begin() + static_cast<ptrdiff_t>(unit + kLength);
        const int type = *nal & kTypeMask;
        if (type == kSlice || type == kKeySlice)
        {
            std::fill(nal + 1, nal + ReadBigEndian(file, unit), 0xFF);
            std::ranges::copy(kSliceHead, nal + 1);
        }
    }
    WriteFile(path, file);
}

class Recorded : public testing::TestWithParam<Source>
{
protected:
    int Start(const Wish& wish = {}) { return GetParam().start(m_site, m_player, wish); }

    /// Seeks, and waits until that second's first frame has been played.
    void ExpectSeekLands(int second)
    {
        m_player.Forget();
        ASSERT_EQ(Seek(m_player, second, kSiteTime), QV_OK);
        ASSERT_TRUE(m_player.WaitForDecoded(second * kRate)) << testing::PrintToString(m_player.Decoded());
        EXPECT_EQ(std::ranges::count(m_player.Decoded(), second * kRate - 1), 0);
    }

    /// The frames of a range of whole GOPs; its end's own frame may come too.
    void ExpectPlayedToTheEnd(int first, int last)
    {
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED)) << testing::PrintToString(m_player.Statuses());
        std::vector<int> played = m_player.Decoded();
        std::erase(played, std::max(first, last) + 1);
        EXPECT_EQ(played, Numbers(first, last));
        EXPECT_TRUE(HoldsFor([&] {
            return m_player.Count(QV_STATUS_STREAM_FINISHED) == 1 && m_player.Count(QV_STATUS_DECODE_FINISHED) == 1;
        })) << testing::PrintToString(m_player.Statuses());
    }

    CSite m_site{{}, {.bFrames = 2, .gop = 2 * kRate, .frames = kSeconds * kRate}};
    CPlayer m_player{m_site, QV_PLAY_BACK};
};

TEST_P(Recorded, PlaysEveryFrameOfTheRangeAlsoOnAHandleThatHasPlayed)
{
    ASSERT_EQ(Start({.beginSecond = 1, .endSecond = 2}), QV_OK);
    ExpectPlayedToTheEnd(25, 49);
    m_player.Forget();
    ASSERT_EQ(Start({.beginSecond = 5}), QV_OK);
    ExpectPlayedToTheEnd(125, 149);
    EXPECT_EQ(m_player.Window().ShownNumber(), 149);
}

INSTANTIATE_TEST_SUITE_P(, Recorded,
                         testing::Values(kCloud, kKwomo, kKwomoBehindDevice, kKwomoWithoutSearch, kDahua, kDahuaByJson,
                                         kGateway, kCloudThroughKls),
                         NameOf);

using Seekable = Recorded;

TEST_P(Seekable, SeeksWhilePlayingWhilePausedAndAfterTheEnd)
{
    ASSERT_EQ(Start(), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    ExpectSeekLands(4);
    ExpectSeekLands(1);

    ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
    for (const int second : {3, 2})
    {
        ASSERT_EQ(Seek(m_player, second, kSiteTime), QV_OK);
        ASSERT_TRUE(m_player.Window().WaitForNumber(second * kRate));
        EXPECT_TRUE(HoldsFor([&] { return m_player.Window().ShownNumber() == second * kRate; }));
    }
    ASSERT_EQ(QV_Pause(m_player.Handle(), 0), QV_OK);

    for (int round = 0; round < 2; ++round)
    {
        ExpectSeekLands(5);
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    }
    ExpectSeekLands(1);
}

INSTANTIATE_TEST_SUITE_P(, Seekable,
                         testing::Values(kCloud, kKwomo, kKwomoWithoutSearch, kDahua, kGateway, kCloudThroughKls),
                         NameOf);

using Reversible = Recorded;

TEST_P(Reversible, PlaysEveryFrameBackwardAndThenForwardAgain)
{
    ASSERT_EQ(Start({.beginSecond = 2, .backward = true}), QV_OK);
    ExpectPlayedToTheEnd(149, 50);

    m_player.Forget();
    ASSERT_EQ(kKwomo.start(m_site, m_player, {.beginSecond = 5}), QV_OK);
    m_player.WatchPictures();
    ExpectPlayedToTheEnd(125, 149);
}

TEST_P(Reversible, TurnsInMidPlay)
{
    ASSERT_EQ(Start(), QV_OK);
    ASSERT_TRUE(m_player.WaitForDecoded(30));
    ASSERT_EQ(Turn(m_player, QV_PLAY_MODE_BACKWARD), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Window().ShownNumber(), 0);
}

INSTANTIATE_TEST_SUITE_P(, Reversible, testing::Values(kCloud, kDahua, kCloudThroughKls), NameOf);

/// Without the pool a pause holds the source's stream itself, and the block that it had in hand may stay in the paused
/// decoder. The cloud's reader and the message queue are not paused: only the decoder, which takes no more, holds them.
class Blocked : public testing::TestWithParam<Source>
{
protected:
    void StartAndFillDecoder(const Wish& wish)
    {
        const size_t starts = m_player.Count(QV_STATUS_STREAM_STARTED);
        ASSERT_EQ(GetParam().start(m_site, m_player, wish), QV_OK);
        // The pictures may still be the last stream's. A pause before the source has connected finds no session to
        // hold, and the source then sends into the paused decoder.
        ASSERT_TRUE(!PausesTheSession() || m_player.WaitFor(QV_STATUS_STREAM_STARTED, starts + 1));
        ASSERT_TRUE(m_player.WaitForMorePictures());
        ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
        ASSERT_TRUE(WaitUntil([&] { return IsHeld(); }));
    }

    bool PausesTheSession() const
    {
        const char* sdk = GetParam().sdk;
        return sdk != kCloud.sdk && sdk != kMqc.sdk;
    }

    bool IsHeld()
    {
        CSdk& sdk = m_site.Sdk(GetParam().sdk);
        if (PausesTheSession())
        {
            return sdk->HeldSessions().paused == 1;
        }
        if (GetParam().sdk == kCloud.sdk)
        {
            // The cloud's reader pulls its blocks, and no count of the SDK's tells one that waits in the decoder from
            // one between two reads: only that no more blocks come shows it.
            const size_t count = m_player.BlockCount();
            return HoldsFor([&] { return m_player.BlockCount() == count; });
        }
        return sdk->HeldSessions().delivering == 1; // The delivery that the decoder keeps.
    }

    CSite m_site{kWithoutPool, {.frames = kSeconds * kRate, .paddedFrameSize = 200'000}};
    CPlayer m_player{m_site, QV_PLAY_BACK};
};

TEST_P(Blocked, ASourceIsFreedByANewStartAStopAndADestroy)
{
    const auto stop = GetParam().sdk == kCloud.sdk ? QV_StopCloudBack : QV_StopPlayBack;
    m_player.DropBlockBytes();
    StartAndFillDecoder({});
    ASSERT_EQ(GetParam().start(m_site, m_player, {.beginSecond = 2, .clearBuffer = false}), QV_OK);
    QV_Pause(m_player.Handle(), 0);
    EXPECT_TRUE(m_player.WaitForDecoded(60));
    EXPECT_TRUE(m_site.WaitForOpenSessions(GetParam().sdk, 1));

    StartAndFillDecoder({});
    EXPECT_EQ(stop(m_player.Handle()), QV_OK);
    EXPECT_TRUE(m_site.WaitForOpenSessions(GetParam().sdk, 0));

    StartAndFillDecoder({});
    EXPECT_EQ(m_player.Destroy(), QV_OK);
    EXPECT_TRUE(m_site.WaitForOpenSessions(GetParam().sdk, 0));
}

// A search has ten seconds, in which a slow machine may not get through so large a file.
INSTANTIATE_TEST_SUITE_P(, Blocked, testing::Values(kCloud, kKwomoWithoutSearch, kDahua, kMqc, kGateway), NameOf);

using Limited = Recorded;

TEST_P(Limited, RefusesWhatItCannotDoAndLosesNoFrame)
{
    const int handle = m_player.Handle();
    const QVTime time = TimeRecord(1, kSiteTime);
    ASSERT_EQ(Start({.beginSecond = 2}), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());

    EXPECT_EQ(QV_SeekByTime(handle, &time, nullptr), QV_ERR_UNSUPPORTED);
    EXPECT_EQ(QV_SetExtractFrame(handle, 1, TimeText(1, kSiteTime).c_str(), 1),
              GetParam().sdk == kKwomo.sdk ? QV_OK : QV_ERR_UNSUPPORTED);
    if (GetParam().sdk != kDahua.sdk)
    {
        EXPECT_EQ(Turn(m_player, QV_PLAY_MODE_BACKWARD), QV_ERR_UNSUPPORTED);
        EXPECT_EQ(QV_Frame(handle, 1), QV_ERR_UNSUPPORTED);
    }
    if (GetParam().sdk != kMqc.sdk)
    {
        ExpectPlayedToTheEnd(50, 149);
        return;
    }
    EXPECT_EQ(Seek(m_player, 1, kSiteTime), QV_ERR_UNSUPPORTED);
    ASSERT_TRUE(m_player.WaitForDecoded(140));
    const std::vector<int> played = m_player.Decoded();
    EXPECT_EQ(played, Numbers(50, played.back()));
}

INSTANTIATE_TEST_SUITE_P(, Limited, testing::Values(kKwomo, kDahua, kMqc), NameOf);

TEST(MqcRecording, ReplacesAnOpenStreamEvenOneThatRanBackward)
{
    CSite site;
    site.AddCamera(2, {.mark = 2});
    CPlayer player(site, QV_PLAY_BACK);
    ASSERT_EQ(kCloud.start(site, player, {.backward = true}), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());

    ASSERT_EQ(kMqc.start(site, player, {.camera = 2, .beginSecond = 1}), QV_OK);
    ASSERT_TRUE(player.Window().WaitForMark(2));
    ASSERT_TRUE(player.WaitForMorePictures(10));
    std::vector<int> played;
    for (const SeenFrame& frame : player.DecodedFrames())
    {
        if (frame.mark == 2 || !played.empty())
        {
            played.push_back(frame.number);
        }
    }
    EXPECT_EQ(played, Numbers(25, played.back()));
}

KwomoPlayBackParam RequestWithoutWindow()
{
    KwomoPlayBackParam request{.iChannelNo = kCamera, .szDevSerial = "local"};
    SetText(request.szBeginTime, TimeText(0, kSiteTime));
    SetText(request.szEndTime, TimeText(kSeconds, kSiteTime));
    return request;
}

TEST(KwomoRecording, ARefusedSearchIsWaitedOutAndFailsAsOneThatNeverEnded)
{
    constexpr int kSearchRefused = 502003;
    constexpr int kSearchTimedOut = 0x0E4907E5;
    CSite site;
    CPlayer player(site, QV_PLAY_BACK);
    site.Sdk(kKwomoSdk)->FailCall({"LumaSDK_StartSearchExtend", kSearchRefused});
    ASSERT_EQ(kKwomo.start(site, player, {}), QV_OK);
    const std::optional<Status> failure = player.WaitFor(QV_STATUS_STREAM_FAILED);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorCode, kSearchTimedOut);
}

TEST(KwomoRecording, WithoutAWindowGoesToTheHostWithTheMessagesItAskedFor)
{
    CSite site;
    CPlayer player(site, QV_PLAY_BACK);
    site.StartKwomo(player);
    ASSERT_EQ(player.Configure(R"({"generalconfig":{"EnableKwomoMsgCallback":1}})"), QV_OK);
    KwomoPlayBackParam noHour = RequestWithoutWindow();
    SetText(noHour.szBeginTime, "2024-01-01T24:00:00.000+08:00");
    EXPECT_EQ(QV_StartPlayBackKwomo(player.Handle(), &noHour), QV_ERR_PARAMS);
    const KwomoPlayBackParam request = RequestWithoutWindow();
    ASSERT_EQ(QV_StartPlayBackKwomo(player.Handle(), &request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_FINISHED));
    EXPECT_EQ(DecodeBytes(player.Stream()).numbers, Numbers(0, kSeconds * kRate - 1));
    EXPECT_EQ(player.Count(QV_STATUS_DECODE_STARTED), 0U);
    EXPECT_EQ(player.Statuses(QV_STATUS_KWOMO_MESSAGE).at(0).type, LUMA_MSG_PLAY_START);

    ASSERT_EQ(QV_SetTokenParamsKwomo(player.Handle(), "operator:wrong", 14), QV_OK);
    ASSERT_EQ(QV_StartPlayBackKwomo(player.Handle(), &request), QV_OK);
    const std::optional<Status> refusal = player.WaitFor(QV_STATUS_STREAM_ABNORMAL);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->errorCode, 0x0E490000 + LUMA_ERR_ACCESS_TOKEN % 100000);
}

TEST(KwomoRecording, AnErrorOfNoSessionGoesNotUp)
{
    constexpr uint32_t kFailure = 4711;
    CSite site;
    CSdk& sdk = site.Sdk(kKwomoSdk);
    CPlayer player(site, QV_PLAY_BACK);
    ASSERT_EQ(kKwomo.start(site, player, {}), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());

    // The SDK tells its messages in order, so the first has been heard once the second is.
    sdk->SendBareMessage(LUMA_MSG_PLAY_EXCEPTION, kFailure);
    sdk->SendMessage(LUMA_MSG_PLAY_EXCEPTION, kFailure);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_ABNORMAL));
    EXPECT_EQ(player.Count(QV_STATUS_STREAM_ABNORMAL), 1U);
}

TEST(KwomoRecording, WithoutAWindowIsPausedAtItsSource)
{
    CSite site;
    CSdk& sdk = site.Sdk(kKwomoSdk);
    CPlayer player(site, QV_PLAY_BACK);
    site.StartKwomo(player);
    const KwomoPlayBackParam request = RequestWithoutWindow();
    ASSERT_EQ(QV_StartPlayBackKwomo(player.Handle(), &request), QV_OK);
    ASSERT_TRUE(player.WaitForBlocks(2));
    EXPECT_EQ(QV_Pause(player.Handle(), 1), QV_OK);
    EXPECT_EQ(sdk->Calls("LumaSDK_PlayBackPause").size(), 1U);
}

// This decoder does not say when it has played out, so a check outside it tells: never before the picture, however
// long the host takes over that picture's statuses.
TEST(DahuaRecording, TellsItsOnlyPictureBeforeItsPlayOut)
{
    CSite site({}, {.frames = 1});
    CPlayer player(site, QV_PLAY_BACK);
    player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_FIRST_PICTURE)
        {
            EXPECT_TRUE(HoldsFor([&] { return player.Count(QV_STATUS_DECODE_FINISHED) == 0; }));
        }
    });
    ASSERT_EQ(kDahua.start(site, player, {}), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED)) << testing::PrintToString(player.Statuses());
    std::vector<int> told;
    for (const Status& status : player.Statuses())
    {
        if (status.status == QV_STATUS_SEEK_RENDERED || status.status == QV_STATUS_DECODE_FINISHED)
        {
            told.push_back(status.status);
        }
    }
    EXPECT_EQ(told, (std::vector{QV_STATUS_SEEK_RENDERED, QV_STATUS_DECODE_FINISHED}));
}

// Pictures that cannot be decoded are none to wait for: the play-out of such a recording is told all the same.
TEST(DahuaRecording, TellsThePlayOutOfARecordingThatShowsNoPicture)
{
    const ClipRecipe recipe{.frames = 2 * kRate};
    CSite site({}, recipe);
    BreakSlices(site, recipe);
    CPlayer player(site, QV_PLAY_BACK);
    ASSERT_EQ(kDahua.start(site, player, {}), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED)) << testing::PrintToString(player.Statuses());
    EXPECT_EQ(player.Count(QV_STATUS_FIRST_PICTURE), 0U);
    EXPECT_GE(player.Count(QV_STATUS_DECODE_EXCEPTION), 1U) << "the damage is told";
}

TEST(KwomoRecording, RefusesABackwardStepWithoutThePoolToo)
{
    CSite site(kWithoutPool);
    CPlayer player(site, QV_PLAY_BACK);
    ASSERT_EQ(kKwomo.start(site, player, {}), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    EXPECT_EQ(QV_Frame(player.Handle(), 1), QV_ERR_UNSUPPORTED);
    EXPECT_TRUE(player.WaitForMorePictures());
}

TEST(KwomoRecording, KeepsItsRecordInfoAndSpeedForARestart)
{
    CSite site;
    CSdk& sdk = site.Sdk(kKwomoSdk);
    CPlayer player(site, QV_PLAY_BACK);
    EXPECT_EQ(kKwomoWithoutSearch.start(site, player, {.backward = true}), QV_ERR_UNSUPPORTED);
    ASSERT_EQ(kKwomoWithoutSearch.start(site, player, {}), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    ASSERT_EQ(QV_SetSpeed(player.Handle(), -2), -2);
    sdk->Reset();

    ASSERT_EQ(Seek(player, 3, kSiteTime), QV_OK);
    ASSERT_TRUE(player.WaitForDecoded(75));
    EXPECT_EQ(sdk->Calls("LumaSDK_StartPlayBackNoCheck").at(0).arguments.back(), "5");
    // The source runs one step ahead of the picture: scale 3 is half speed.
    EXPECT_TRUE(WaitUntil([&] {
        const auto scales = sdk->Calls("LumaSDK_SetPlayBackScale");
        return std::ranges::any_of(scales, [](const auto& call) { return call.arguments[0] == "3"; });
    }));
}

} // namespace
} // namespace Test
