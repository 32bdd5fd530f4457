#include "SdkSupport/Blocks.h"
#include "Servers/ServerHost.h"
#include "quorvid/sdk/kls.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <tuple>

namespace Test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr int kRate = 25;
const ClipRecipe kClip{.bFrames = 2, .gop = 20, .frames = 20 * kRate};

/// The source sends this much and then waits, so that it is still running when a test acts.
constexpr size_t kBlocksBeforeSilence = 110;

struct Source
{
    const char* name;
    int mode;
    const char* url;
};

void PrintTo(const Source& source, std::ostream* out)
{
    *out << source.name;
}

class ServerControl;

/// What a test does once the first picture shows: while the source still sends, or after it has ended.
struct Control
{
    const char* name;
    bool sourceEnds;
    void (ServerControl::*expect)();
};

void PrintTo(const Control& control, std::ostream* out)
{
    *out << control.name;
}

class ServerControl : public testing::TestWithParam<std::tuple<Source, Control>>
{
public:
    ServerControl() { m_host.AddCamera(1, kClip); }

    void ExpectSeeksWhilePlaying()
    {
        for (const int second : {13, 7})
        {
            EXPECT_EQ(SeekAndWatch(second, 10), Numbers(second * kRate, second * kRate + 9));
        }
    }

    void ExpectSeeksWhilePlayingToTheEnd()
    {
        ExpectSeeksWhilePlaying();
        // The stream of the last seek comes to its end too, at a time of its own. It is let tell it first, so that the
        // end counted below is that of the stream which plays to the end.
        ASSERT_TRUE(WaitUntil([&] { return HasTheNewestStreamEnded(); }));
        EXPECT_EQ(SeekAndWatch(18, 26), Numbers(18 * kRate, 19 * kRate));
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
        EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_FINISHED), 1U);
    }

    void ExpectSeeksWhilePaused()
    {
        ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
        for (const int second : {13, 7})
        {
            EXPECT_THAT(SeekAndWatch(second, 1), ElementsAre(second * kRate));
            EXPECT_TRUE(m_player.Window().WaitForNumber(second * kRate));
            std::vector<int> shown;
            std::string cells;
            EXPECT_TRUE(HoldsFor([&] {
                const Picture picture = m_player.Window().Grab();
                const int number = ReadLabel(picture).number;
                if (shown.empty() || shown.back() != number)
                {
                    shown.push_back(number);
                    cells = DescribeCells(picture);
                }
                return number == second * kRate;
            })) << "shown "
                << testing::PrintToString(shown) << ", the last with cells " << cells << ", decoded "
                << testing::PrintToString(m_player.Decoded()) << ", drawn " << testing::PrintToString(m_player.Shown());
            EXPECT_EQ(QV_IsPause(m_player.Handle()), 1);
        }
        ASSERT_EQ(QV_Pause(m_player.Handle(), 0), QV_OK);
        EXPECT_TRUE(m_player.WaitForDecoded(7 * kRate + 5));
    }

    /// The seek empties the buffer, which then begins at its GOP. The source is still running at the turn.
    void ExpectBackwardPlayFromASeek()
    {
        m_player.Forget();
        m_client->FallSilent();
        ASSERT_EQ(Seek(m_player, 2), QV_OK);
        m_client->FallSilent(3 * kBlocksBeforeSilence);
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_SEEK_RENDERED) && m_player.WaitForDecoded(2 * kRate + 5));

        const size_t starts = m_player.Count(QV_STATUS_STREAM_STARTED);
        ASSERT_EQ(Turn(m_player, QV_PLAY_MODE_BACKWARD), QV_OK);
        ASSERT_TRUE(WaitUntil([&] {
            return m_player.Count(QV_STATUS_STREAM_STARTED) > starts ||
                   !m_client->Calls("KLSClient_OptimizedPlayBack").empty();
        }));
        m_client->EndSilence();
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));

        std::vector<int> frames = m_player.Decoded();
        frames.erase(frames.begin(), std::ranges::max_element(frames));
        EXPECT_EQ(frames, Numbers(frames.front(), 0));
    }

protected:
    void StartAndWaitForPicture(bool sourceEnds, int endSecond = 19)
    {
        if (!sourceEnds)
        {
            m_client->FallSilent(kBlocksBeforeSilence);
        }
        ASSERT_EQ(StartRecording(m_player, ForwardRequest(TheSource().mode, TheSource().url, 0, endSecond)), QV_OK);
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_SEEK_RENDERED));
        ASSERT_TRUE(sourceEnds ? m_player.WaitFor(QV_STATUS_STREAM_FINISHED).has_value()
                               : m_player.WaitForBlocks(kBlocksBeforeSilence));
    }

    /// Seeks, lets the source go on, and answers the pictures from the first new one on.
    std::vector<int> SeekAndWatch(int second, size_t pictures)
    {
        m_player.Forget();
        EXPECT_EQ(Seek(m_player, second), QV_OK);
        m_client->EndSilence();
        std::vector<int> frames;
        EXPECT_TRUE(WaitUntil([&] {
            frames = m_player.Decoded();
            // Pictures of the old position may still show while the call is made.
            frames.erase(frames.begin(), std::ranges::find_if(frames, [&](int frame) {
                             return std::abs(frame - second * kRate) < kRate;
                         }));
            return frames.size() >= pictures;
        }));
        frames.resize(pictures);
        return frames;
    }

    /// An older stream's end is told before the seek that replaces it returns, and so before the newest stream's first
    /// data; the newest stream's own end comes after that.
    bool HasTheNewestStreamEnded() const
    {
        const std::vector<Status> statuses = m_player.Statuses();
        const auto begun = std::ranges::find(statuses.rbegin(), statuses.rend(), QV_STATUS_NEW_STREAM, &Status::status);
        return begun != statuses.rend() && std::ranges::find(begun.base(), statuses.end(), QV_STATUS_STREAM_FINISHED,
                                                             &Status::status) != statuses.end();
    }

    const Source& TheSource() const { return std::get<Source>(GetParam()); }

    CServerHost m_host;
    CSdk& m_client = m_host.Client(TheSource().mode);
    CPlayer m_player{m_host, QV_PLAY_BACK};
};

// Seeks while playing and while paused, and a turn back, on each server source: before and after it has sent its end.
TEST_P(ServerControl, Works)
{
    const Control& control = std::get<Control>(GetParam());
    StartAndWaitForPicture(control.sourceEnds);
    (this->*control.expect)();
}

INSTANTIATE_TEST_SUITE_P(
    On, ServerControl,
    testing::Combine(
        testing::Values(Source{"Kls", QV_MODE_KLS, kCameraUrl}, Source{"OptimisedKls", QV_MODE_KLS, kOptimisedUrl},
                        Source{"KlsSession", QV_MODE_KLS_SESSION, kCameraUrl},
                        Source{"OptimisedKlsSession", QV_MODE_KLS_SESSION_MARKED, kOptimisedUrl},
                        Source{"Rivlet", QV_MODE_RIVLET, kCameraUrl}),
        testing::Values(
            Control{"SeeksWhilePlayingBeforeTheSourceHasEnded", false, &ServerControl::ExpectSeeksWhilePlaying},
            Control{"SeeksWhilePlayingAfterItHasEndedAndPlaysToTheEnd", true,
                    &ServerControl::ExpectSeeksWhilePlayingToTheEnd},
            Control{"SeeksWhilePausedBeforeTheSourceHasEnded", false, &ServerControl::ExpectSeeksWhilePaused},
            Control{"SeeksWhilePausedAfterItHasEnded", true, &ServerControl::ExpectSeeksWhilePaused},
            Control{"ATurnBackwardGoesOnPastTheBuffersEdge", false, &ServerControl::ExpectBackwardPlayFromASeek},
            Control{"SoDoesOneOnASessionThatASeekHasOpenedAnew", true, &ServerControl::ExpectBackwardPlayFromASeek})),
    [](const auto& test) {
        return std::string(std::get<Control>(test.param).name) + "_" + std::get<Source>(test.param).name;
    });

/// A KLS recording of the whole clip, whose source waits once it has sent kBlocksBeforeSilence.
void StartQuietKls(CServerHost& host, CPlayer& player, const char* url)
{
    host.Kls()->FallSilent(kBlocksBeforeSilence);
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, url, 0, 19)), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_SEEK_RENDERED) && player.WaitForBlocks(kBlocksBeforeSilence + 1));
}

TEST(OptimisedKls, SeeksAndDropsFramesWithinItsSession)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_NO_FATAL_FAILURE(StartQuietKls(host, player, kOptimisedUrl));
    ASSERT_TRUE(player.WaitFor(QV_STATUS_OPTIMISED));

    ASSERT_EQ(Seek(player, 6), QV_OK);
    host.Kls()->FallSilent(kBlocksBeforeSilence);
    ASSERT_TRUE(player.WaitForDecoded(6 * kRate) && player.WaitForBlocks(2 * kBlocksBeforeSilence + 2));

    player.Forget();
    int speed = 0;
    ASSERT_EQ(QV_SetSpeed_V30(player.Handle(), 5, -1, -1, &speed), QV_OK);
    host.Kls()->EndSilence();
    ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
    const std::vector<Container::Frame> frames = FramesIn(player.Stream());
    EXPECT_GT(frames.size(), 5U);
    EXPECT_TRUE(std::ranges::all_of(frames, &Container::Frame::IsKey));
    EXPECT_EQ(host.Kls()->Calls("KLSClient_CreateSession").size(), 1U);
}

// A seek beyond the range ends the play at once, and tells the host so under the seek's lock. A speed that would take
// the stream again from there would wait for the very end that is being told.
TEST(OptimisedKls, ASpeedFromTheEndThatASeekMakesIsRefusedWhereItWouldTakeTheStreamAgain)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, kOptimisedUrl, 0, 10)), QV_OK);
    // The source may send the whole range before the decoder's thread says that it plays, and until then there is no
    // speed to change.
    ASSERT_TRUE(player.WaitFor(QV_STATUS_OPTIMISED) && player.WaitFor(QV_STATUS_DECODE_STARTED) &&
                player.WaitFor(QV_STATUS_STREAM_FINISHED));

    std::promise<int> fromTheEnd;
    std::atomic<bool> asked = false;
    player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_STREAM_FINISHED && !asked.exchange(true))
        {
            fromTheEnd.set_value(QV_SetSpeed_V30(player.Handle(), 5, -1, -1, nullptr));
        }
    });
    EXPECT_EQ(Seek(player, 15), QV_OK);
    player.OnStatus({});
    std::future<int> answer = fromTheEnd.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "the seek told no end";
    EXPECT_EQ(answer.get(), QV_ERR_UNSUPPORTED);

    player.Forget();
    ASSERT_EQ(Seek(player, 6), QV_OK);
    EXPECT_TRUE(player.WaitForDecoded(6 * kRate));
    int speed = 0;
    EXPECT_EQ(QV_SetSpeed_V30(player.Handle(), 5, -1, -1, &speed), QV_OK);
    EXPECT_EQ(speed, 5);
}

TEST(KlsSeekByRecords, RefusesAYearBefore1970WithoutPausingTheServer)
{
    const QVTime before1970{1969, 12, 31, 23, 59, 59};
    const QVTime sixth = TimeRecord(6);
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    EXPECT_EQ(QV_SeekByTime(player.Handle(), &sixth, nullptr), QV_ERR_NOT_PLAYING);
    host.Kls()->FallSilent(kBlocksBeforeSilence);
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, kCameraUrl, 0, 19)), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_SEEK_RENDERED));

    EXPECT_EQ(QV_SeekByTime(player.Handle(), &before1970, nullptr), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_SeekByTime(player.Handle(), &sixth, &before1970), QV_ERR_NOT_PLAYING);
    EXPECT_THAT(host.Kls()->Calls("KLSClient_Pause"), IsEmpty());

    ASSERT_EQ(QV_SeekByTime(player.Handle(), &sixth, nullptr), QV_OK);
    EXPECT_THAT(host.Kls()->Calls("KLSClient_Pause"), Not(IsEmpty()));
    host.Kls()->EndSilence();
    EXPECT_TRUE(player.WaitForDecoded(6 * kRate));
}

TEST(Rivlet, ChangesSpeedAndSeeksAlsoAfterAnOptimisedStream)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, kOptimisedUrl, 0, 19)), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_OPTIMISED));

    host.Client(QV_MODE_RIVLET)->FallSilent(kBlocksBeforeSilence);
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_RIVLET, kCameraUrl, 10, 19)), QV_OK);
    ASSERT_TRUE(player.WaitForDecoded(10 * kRate));
    int speed = 0;
    EXPECT_EQ(QV_SetSpeed_V30(player.Handle(), 5, -1, -1, &speed), QV_OK);
    EXPECT_EQ(speed, 5);
    host.Client(QV_MODE_RIVLET)->EndSilence();
    EXPECT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_THAT(Failures(player), ElementsAre());
}

TEST(ServerExtraction, BringsKeyFramesOnlyFromTheTimeGiven)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    for (const int mode : {QV_MODE_KLS, QV_MODE_RIVLET})
    {
        SCOPED_TRACE(mode);
        CPlayer player(host, QV_PLAY_BACK);
        host.Client(mode)->FallSilent(kBlocksBeforeSilence);
        ASSERT_EQ(StartRecording(player, ForwardRequest(mode, kCameraUrl, 0, 18)), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_SEEK_RENDERED) && player.WaitForBlocks(kBlocksBeforeSilence + 1));

        ASSERT_EQ(QV_SetExtractFrame(player.Handle(), 1, TimeText(16).c_str(), 0), QV_OK);
        host.Client(mode)->EndSilence();
        ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
        std::vector<int> frames = player.Decoded();
        std::erase_if(frames, [](int frame) { return frame <= static_cast<int>(kBlocksBeforeSilence); });
        EXPECT_THAT(frames, ElementsAre(400, 420, 440));
    }
}

// A seek by time records holds the source while it moves. The server may refuse to let it go on; the flow control then
// asks again, and the play does not stay on the seek's first picture.
TEST(KlsSeekByRecords, AsksAgainForTheResumeThatTheServerRefused)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_NO_FATAL_FAILURE(StartQuietKls(host, player, kCameraUrl));

    host.Kls()->FailCall({.name = "KLSClient_Resume", .code = KLS_ERR_NETWORK, .times = 1});
    const QVTime position = TimeRecord(13);
    ASSERT_EQ(QV_SeekByTime(player.Handle(), &position, nullptr), QV_OK);
    // The server holds back the rest until the flow control has asked again: a stream that has ended needs no resume.
    EXPECT_TRUE(WaitUntil([&] { return host.Kls()->Calls("KLSClient_Resume").size() >= 2; }));
    host.Kls()->EndSilence();
    EXPECT_TRUE(player.WaitForDecoded(15 * kRate));
}

// Without the pool no level report comes to ask again. The player asks until the server lets the stream go on, and
// tells the host of a stream that cannot go on as of one that failed.
TEST(KlsSeekByRecords, AsksAgainWithoutThePoolUntilTheServerGoesOnOrTheHostIsTold)
{
    constexpr int kFewRefusals = 3;
    constexpr int kEndlessRefusals = 1'000'000;
    for (const int refusals : {kFewRefusals, kEndlessRefusals})
    {
        CServerHost host;
        host.AddCamera(1, kClip);
        CPlayer player(host, QV_PLAY_BACK);
        ASSERT_EQ(QV_SetStreamLimitSpeed(player.Handle(), -1, 0), QV_OK);
        host.Kls()->FallSilent(kBlocksBeforeSilence);
        ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, kCameraUrl, 0, 19)), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_SEEK_RENDERED) && player.WaitForBlocks(kBlocksBeforeSilence));

        host.Kls()->FailCall({.name = "KLSClient_Resume", .code = KLS_ERR_NETWORK, .times = refusals});
        const QVTime position = TimeRecord(13);
        ASSERT_EQ(QV_SeekByTime(player.Handle(), &position, nullptr), QV_OK);
        host.Kls()->EndSilence();
        if (refusals == kFewRefusals)
        {
            EXPECT_TRUE(player.WaitForDecoded(15 * kRate));
            EXPECT_EQ(host.Kls()->Calls("KLSClient_Resume").size(), size_t{kFewRefusals} + 1);
            EXPECT_EQ(player.Count(QV_STATUS_STREAM_FAILED), 0U);
        }
        else
        {
            const std::optional<Status> failed = player.WaitFor(QV_STATUS_STREAM_FAILED);
            ASSERT_TRUE(failed);
            EXPECT_NE(failed->errorCode, QV_OK);
        }
    }
}

} // namespace
} // namespace Test
