// A seek while the picture is held, in a pause or in frame mode: the hold is never let go, not even for the moment
// that a host asking at that moment would see.

#include "Playback/PlaybackTest.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace Test
{
namespace
{

using testing::ElementsAre;

constexpr int kNoPool = -1;
constexpr int kStepsBeforeTheSeeks = 3;

/// What a host is told of a seek's new stream, in this order.
const std::vector<int> kToldOfASeek = {QV_STATUS_STREAM_STARTED, QV_STATUS_NEW_STREAM, QV_STATUS_SEEK_RENDERED};

struct Hold
{
    bool stepping = false;
    bool pooled = true;
};

std::string NameOf(const Hold& hold)
{
    return std::string(hold.stepping ? "FrameMode" : "Pause") + (hold.pooled ? "Pooled" : "WithoutPool");
}

void PrintTo(const Hold& hold, std::ostream* out)
{
    *out << NameOf(hold);
}

/// The statuses of a seek that have been told since the record was emptied, in their order.
std::vector<int> ToldOfASeek(const CPlayer& player)
{
    std::vector<int> told;
    for (const Status& status : player.Statuses())
    {
        if (std::ranges::find(kToldOfASeek, status.status) != kToldOfASeek.end())
        {
            told.push_back(status.status);
        }
    }
    return told;
}

/// Asks the player, over and over while it lives, whether it is paused and stepping, and keeps the first answer that
/// differs from the one at its start.
class CHoldWatch
{
public:
    explicit CHoldWatch(int handle)
        : m_held(AnswersOf(handle)), m_thread([this, handle](const std::stop_token& stop) {
              while (!stop.stop_requested() && m_otherwise.load() == kNone)
              {
                  if (const int answers = AnswersOf(handle); answers != m_held)
                  {
                      m_otherwise = answers;
                  }
              }
          })
    {}

    /// "" while every answer was the first; else what the first other answer was.
    std::string Otherwise() const
    {
        const int answers = m_otherwise;
        return answers == kNone
                   ? ""
                   : "QV_IsPause " + std::to_string(answers / 2) + ", QV_IsFrame " + std::to_string(answers % 2);
    }

private:
    static constexpr int kNone = -1;

    static int AnswersOf(int handle) { return 2 * QV_IsPause(handle) + QV_IsFrame(handle); }

    const int m_held;
    std::atomic<int> m_otherwise = kNone;
    std::jthread m_thread;
};

/// Whether the window keeps showing that frame, and the decoder plays nothing.
bool StaysOn(CPlayback& playback, int frame)
{
    playback.player.Forget();
    return HoldsFor(
        [&] { return playback.player.Decoded().empty() && playback.player.Window().ShownNumber() == frame; });
}

/// A pause and frame mode, each with the pool and without.
const Hold kHolds[] = {{false, true}, {false, false}, {true, true}, {true, false}};

using SeekInAHold = testing::TestWithParam<Hold>;
INSTANTIATE_TEST_SUITE_P(, SeekInAHold, testing::ValuesIn(kHolds),
                         [](const testing::TestParamInfo<Hold>& instance) { return NameOf(instance.param); });

// Each seek is told as in play, and shows its second's first frame and holds it: the decoder plays nothing more until
// it is asked, and the player is still paused, or stepping. A step then goes on from that frame, and so does play.
TEST_P(SeekInAHold, ShowsTheFirstPictureOfTheNewPositionAndHoldsIt)
{
    const auto [stepping, pooled] = GetParam();
    CPlayback playback({}, {.frames = 750});
    if (!pooled)
    {
        ASSERT_EQ(QV_SetStreamLimitSpeed(playback.Handle(), kNoPool, 0), QV_OK);
    }
    playback.Start();
    playback.HoldAt(2);
    for (int step = 0; step < kStepsBeforeTheSeeks && stepping; ++step)
    {
        ASSERT_EQ(playback.Step(kForward), 2 * kRate + step + 1);
    }

    for (const int second : {20, 6})
    {
        SCOPED_TRACE(testing::Message() << "the seek to second " << second);
        const int frame = second * kRate;
        playback.player.Forget();
        {
            const CHoldWatch watch(playback.Handle());
            ASSERT_EQ(Seek(playback.player, second), QV_OK);
            ASSERT_TRUE(playback.player.WaitFor(QV_STATUS_SEEK_RENDERED));
            EXPECT_EQ(watch.Otherwise(), "") << "while the seek was under way";
        }
        EXPECT_THAT(ToldOfASeek(playback.player), testing::ElementsAreArray(kToldOfASeek));
        EXPECT_TRUE(playback.player.Window().WaitForNumber(frame));
        EXPECT_THAT(playback.player.Decoded(), ElementsAre(frame));
        EXPECT_TRUE(StaysOn(playback, frame));
        EXPECT_EQ(QV_GetOSDTimeEx(playback.Handle()), kRecordingBeginMs + frame * 1000 / kRate);
        EXPECT_EQ(QV_IsPause(playback.Handle()), 1);
        EXPECT_EQ(QV_IsFrame(playback.Handle()), stepping ? 1 : 0);
    }

    EXPECT_EQ(playback.Step(kForward), 6 * kRate + 1);
    EXPECT_TRUE(StaysOn(playback, 6 * kRate + 1));
    ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
    EXPECT_EQ(QV_IsFrame(playback.Handle()), 0);
    EXPECT_EQ(QV_IsPause(playback.Handle()), 0);
    EXPECT_EQ(playback.PlayOut(), Numbers(6 * kRate + 2, playback.LastFrame()));
}

} // namespace
} // namespace Test
