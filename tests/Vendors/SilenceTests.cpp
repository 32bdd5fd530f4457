// A recording whose source falls silent, from every source that can: the host is told, once, and play goes on when
// the data comes back. While the picture or the source is held, at the end and after a stop, nothing is told.

#include "HostSupport/Site.h"

#include "Support/Wait.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

namespace Test
{
namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// The seconds that a source may send nothing, as the host sets them for the live watch.
constexpr int kPeriodSeconds = 5;
constexpr std::chrono::milliseconds kPeriod = std::chrono::seconds(kPeriodSeconds);
/// Enough for a watch that would tell what it must not.
constexpr std::chrono::milliseconds kHeld = 2 * kPeriod;
constexpr int kRecordedSeconds = 8;
constexpr int kLastFrame = kRecordedSeconds * kRate - 1;
/// A block is a frame. The source stops after these, well before the end.
constexpr size_t kBlocksBeforeSilence = 60;

const ClipRecipe kRecording{.bFrames = 2, .gop = kRate, .frames = kRecordedSeconds * kRate};

int StartDevice(CSite& site, CPlayer& player, const Wish& wish)
{
    return StartRecording(player, RecordingRequest(site, wish.camera, wish.beginSecond, wish.endSecond, kSiteTime));
}

template <int StreamMode>
int StartByUrl(CSite&, CPlayer& player, const Wish& wish)
{
    static const std::string url = UrlOf("rtsp", kCamera);
    QVBackStreamParam request{.eStreamMode = StreamMode, .IsClearDecoderBuffer = 1, .IsCheckDecoderFinish = 1};
    SetUrl(request, url.c_str());
    SetText(request.pBeginTime, TimeText(wish.beginSecond, kSiteTime));
    SetText(request.pEndTime, TimeText(wish.endSecond, kSiteTime));
    return StartRecording(player, request);
}

struct Row
{
    Source source;
    bool pooled = true;
    /// MQC says nothing of the end, so that its end is a silence too.
    bool tellsEnd = true;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.source.name;
}

const Source kDevice{"Device", kVantorSdk, StartDevice};
const Source kKls{"Kls", kKlsSdk, StartByUrl<QV_MODE_KLS>};
const Source kRivlet{"Rivlet", kRivletSdk, StartByUrl<QV_MODE_RIVLET>};
const Source kDeviceWithoutPool{"DeviceWithoutPool", kVantorSdk, StartDevice};

std::string NameOfRow(const testing::TestParamInfo<Row>& info)
{
    return info.param.source.name;
}

IniSettings SettingsOf(const Row& row)
{
    return row.pooled ? IniSettings{} : IniSettings{{"IsOpenStreamControl", -1}};
}

class Silence : public testing::TestWithParam<Row>
{
public:
    Silence()
    {
        m_player.OnStatus([this](const Status& status) {
            if (status.status == QV_STATUS_STREAM_ABNORMAL)
            {
                m_tLastTold = Clock::now().time_since_epoch().count();
                ++m_iToldToHook;
            }
        });
    }

protected:
    CSdk& Sdk() { return m_site.Sdk(GetParam().source.sdk); }

    /// Starts the whole recording, whose source falls silent after kBlocksBeforeSilence, and waits for its picture.
    void StartAndLetFallSilent()
    {
        Sdk()->FallSilent(kBlocksBeforeSilence);
        ASSERT_EQ(
            m_player.Configure(R"({"generalconfig":{"GlobalRtspTimeout":)" + std::to_string(kPeriodSeconds) + "}}"),
            QV_OK);
        ASSERT_EQ(GetParam().source.start(m_site, m_player, {.endSecond = kRecordedSeconds}), QV_OK);
        ASSERT_TRUE(m_player.WaitForMorePictures(1));
    }

    std::vector<Block> DataBlocks() const
    {
        std::vector<Block> blocks = m_player.Blocks();
        std::erase_if(blocks, [](const Block& block) { return block.type != QV_STREAM_DATA; });
        return blocks;
    }

    /// Waits for the source's last block before its silence, and answers when it came, or `notBefore` if later.
    Clock::time_point WaitForSilence(size_t blocksBefore = 0, Clock::time_point notBefore = {})
    {
        std::vector<Block> blocks;
        EXPECT_TRUE(WaitUntil([&] {
            blocks = DataBlocks();
            return blocks.size() >= blocksBefore + kBlocksBeforeSilence;
        }));
        return blocks.empty() ? notBefore : std::max(blocks.back().arrived, notBefore);
    }

    /// The silence since `since` is told once, a whole period after it and within one and a half.
    void ExpectToldOnce(Clock::time_point since, size_t toldBefore = 0)
    {
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_ABNORMAL, toldBefore + 1))
            << testing::PrintToString(m_player.Statuses());
        // The player records a status before its hook runs: the time is this status's once the hook has seen it.
        ASSERT_TRUE(WaitUntil([&] { return m_iToldToHook == toldBefore + 1; }));
        const auto told = Clock::time_point(Clock::duration(m_tLastTold.load()));
        EXPECT_GE(told - since, kPeriod * 9 / 10);
        EXPECT_LE(told - since, kPeriod * 3 / 2);
        const Status report = m_player.Statuses(QV_STATUS_STREAM_ABNORMAL).back();
        EXPECT_EQ(report.errorCode, QV_ERR_DEVICE_TIMEOUT);
        EXPECT_EQ(report.type, QV_STATUS_TYPE_STREAM);
        EXPECT_TRUE(HoldsFor([&] { return m_player.Count(QV_STATUS_STREAM_ABNORMAL) == toldBefore + 1; }, kPeriod));
    }

    void ExpectNoneTold(size_t toldBefore = 0)
    {
        EXPECT_TRUE(HoldsFor([&] { return m_player.Count(QV_STATUS_STREAM_ABNORMAL) == toldBefore; }, kHeld))
            << testing::PrintToString(m_player.Statuses());
    }

    CSite m_site{SettingsOf(GetParam()), kRecording};
    CPlayer m_player{m_site, QV_PLAY_BACK};
    std::atomic<Clock::rep> m_tLastTold = 0;
    std::atomic<size_t> m_iToldToHook = 0;
};

TEST_P(Silence, IsToldOnceEachTimeAndPlayGoesOnWhenTheDataComesBackToTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLetFallSilent());
    ExpectToldOnce(WaitForSilence());

    const size_t before = DataBlocks().size();
    Sdk()->FallSilent(kBlocksBeforeSilence);
    ExpectToldOnce(WaitForSilence(before), 1);

    Sdk()->EndSilence();
    if (!GetParam().tellsEnd)
    {
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_ABNORMAL, 3));
        const std::vector<int> played = m_player.Decoded();
        EXPECT_GT(played.back(), static_cast<int>(2 * kBlocksBeforeSilence));
        EXPECT_EQ(played, Numbers(0, played.back()));
        return;
    }
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED)) << testing::PrintToString(m_player.Statuses());
    std::vector<int> played = m_player.Decoded();
    std::erase(played, kLastFrame + 1);
    EXPECT_EQ(played, Numbers(0, kLastFrame));
    ExpectNoneTold(2);
}

// The source has sent its last block before the hold, which may end at any moment between two looks of the watch:
// the silence is timed from the moment that play goes on.
TEST_P(Silence, IsNotToldWhilePausedOnlyOncePlayGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLetFallSilent());
    WaitForSilence();
    ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
    ASSERT_EQ(m_player.Count(QV_STATUS_STREAM_ABNORMAL), 0U) << "The pause came too late.";
    ExpectNoneTold();

    // Without the pool, the pause holds the source too.
    ASSERT_EQ(QV_Pause(m_player.Handle(), 0), QV_OK);
    ExpectToldOnce(WaitForSilence(0, Clock::now()));
}

TEST_P(Silence, IsNotToldInFrameModeOnlyOncePlayGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLetFallSilent());
    WaitForSilence();
    ASSERT_EQ(QV_Frame(m_player.Handle(), 0), QV_OK);
    ASSERT_EQ(m_player.Count(QV_STATUS_STREAM_ABNORMAL), 0U) << "The step came too late.";
    ExpectNoneTold();

    ASSERT_EQ(QV_FrameEx(m_player.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
    ExpectToldOnce(WaitForSilence(0, Clock::now()));
}

TEST_P(Silence, IsNotToldAfterAStopOnlyInTheNextPlayback)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLetFallSilent());
    WaitForSilence();
    ASSERT_EQ(QV_StopPlayBack(m_player.Handle()), QV_OK);
    ExpectNoneTold();

    m_player.Forget();
    ASSERT_NO_FATAL_FAILURE(StartAndLetFallSilent());
    ExpectToldOnce(WaitForSilence());
}

INSTANTIATE_TEST_SUITE_P(, Silence,
                         testing::Values(Row{kDevice}, Row{kDeviceWithoutPool, false}, Row{kDahua}, Row{kKls},
                                         Row{kRivlet}, Row{kCloudThroughKls}, Row{kKwomo}, Row{kMqc, true, false},
                                         Row{kGateway}),
                         NameOfRow);

} // namespace
} // namespace Test
