// What a host sees at the edges of a recording and of a measurement, as docs/hosts.md tells it.

#include "Playback/PlaybackTest.h"
#include "quorvid/sdk/vantor.h"

namespace Test
{
namespace
{

constexpr char kSpanOfAnHour[] = R"({"DecodeParam": {"RateIntervalTime": 3600}})";
constexpr char kSpanOfASecond[] = R"({"DecodeParam": {"RateIntervalTime": 1}})";

// The rate is measured over whole spans. Before the first has closed there is none: a recording that arrives whole
// within it leaves the rate at 0. A camera that goes on has one once a span has closed.
TEST(StreamRate, IsNoneUntilASpanHasClosed)
{
    CPlayback playback;
    ASSERT_EQ(playback.player.Configure(kSpanOfAnHour), QV_OK);
    ASSERT_EQ(StartRecording(playback.player, playback.Request()), QV_OK);
    ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_STREAM_FINISHED));
    EXPECT_EQ(QV_GetStreamRate(playback.Handle()), 0.0F);

    CPlayer live(playback.host);
    ASSERT_EQ(live.Configure(kSpanOfASecond), QV_OK);
    ASSERT_EQ(live.StartLive(1), QV_OK);
    EXPECT_TRUE(WaitUntil([&] { return QV_GetStreamRate(live.Handle()) > 0; }));
}

// The range is the host's, and the recording the device's: a seek between the recording's end and the range's asks the
// device for a take that it cannot give. That take fails as a start would, with the device's code and no end; a seek
// back into the recording plays on.
TEST(SeekPastTheRecording, FailsItsTakeWithTheDevicesCodeAndASeekBackPlaysOn)
{
    constexpr int kNoRecording = QV_ERR_BASE + (QV_MODULE_DEVICE << 16) + LNK_DEV_ERR_NO_RECORDING;
    CPlayback playback;
    playback.Start(playback.Request(0, 10 * playback.Seconds()));
    playback.player.Forget();
    ASSERT_EQ(Seek(playback.player, 2 * playback.Seconds()), QV_OK);
    const std::optional<Status> failure = playback.player.WaitFor(QV_STATUS_STREAM_FAILED);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorCode, kNoRecording);
    EXPECT_EQ(playback.player.Count(QV_STATUS_DECODE_FINISHED), 0U);

    ASSERT_EQ(Seek(playback.player, 1), QV_OK);
    EXPECT_TRUE(playback.player.WaitFor(QV_STATUS_SEEK_RENDERED));
    EXPECT_TRUE(playback.player.WaitFor(QV_STATUS_DECODE_FINISHED));
}

} // namespace
} // namespace Test
