// What a step at the edge of a recording answers, and which end it tells: that of the step, in the step's direction,
// however soon the host goes on.

#include "Playback/PlaybackTest.h"

#include <mutex>
#include <thread>

namespace Test
{
namespace
{

constexpr int kNoPool = -1;
constexpr int kLargestDecoderBuffer = 0x5A00000;

/// A busy loop on each core while it lives: the threads that tell and those that change the mode are then often
/// kept from running.
class CBusyCores
{
public:
    CBusyCores()
    {
        for (unsigned core = 0; core < std::max(1U, std::thread::hardware_concurrency()); ++core)
        {
            m_loops.emplace_back([](const std::stop_token& stop) {
                while (!stop.stop_requested())
                {}
            });
        }
    }

private:
    std::vector<std::jthread> m_loops;
};

bool IsEnd(int status)
{
    return status == QV_STATUS_STREAM_FINISHED || status == QV_STATUS_DECODE_FINISHED ||
           (status >= QV_STATUS_STEP_STREAM_FINISHED && status <= QV_STATUS_STEP_BACK_DECODE_FINISHED);
}

/// The ends that a player tells, from its creation on.
class CEnds
{
public:
    explicit CEnds(CPlayer& player)
    {
        player.OnStatus([this](const Status& status) {
            if (IsEnd(status.status))
            {
                const std::scoped_lock lock(m_mutex);
                m_told.push_back(status.status);
            }
        });
    }

    /// Those since the last call.
    std::vector<int> Take()
    {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_told, {});
    }

    /// Waits until the source's end has been told since the last `Take`, and takes what has been told.
    [[nodiscard]] bool TakeSourcesEnd()
    {
        return WaitUntil([this] {
                   const std::scoped_lock lock(m_mutex);
                   return std::ranges::count(m_told, QV_STATUS_STREAM_FINISHED) != 0;
               }) &&
               !Take().empty();
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_told;
};

struct Edge
{
    bool backward = false;
    bool pooled = true;
};

std::string NameOfEdge(const testing::TestParamInfo<Edge>& instance)
{
    return std::string(instance.param.backward ? "Begin" : "End") + (instance.param.pooled ? "Pooled" : "WithoutPool");
}

/// The step's own ends, in its direction.
testing::Matcher<std::vector<int>> StepEndsOf(bool backward)
{
    const int stream = backward ? QV_STATUS_STEP_BACK_STREAM_FINISHED : QV_STATUS_STEP_STREAM_FINISHED;
    const int decoded = backward ? QV_STATUS_STEP_BACK_DECODE_FINISHED : QV_STATUS_STEP_DECODE_FINISHED;
    return testing::AnyOf(testing::IsEmpty(), testing::ElementsAre(stream), testing::ElementsAre(decoded),
                          testing::ElementsAre(stream, decoded), testing::ElementsAre(decoded, stream));
}

/// Holds the first frame, or one a second before the end, once the source has ended: its end is no step's.
void HoldBesideTheEdge(CPlayback& playback, CEnds& ends, const Edge& edge)
{
    if (!edge.pooled)
    {
        ASSERT_EQ(QV_SetStreamLimitSpeed(playback.Handle(), kNoPool, 0), QV_OK);
    }
    ASSERT_EQ(QV_SetDecoderBuffer(playback.Handle(), kLargestDecoderBuffer), QV_OK);
    playback.Start();
    ASSERT_TRUE(ends.TakeSourcesEnd());
    playback.HoldAt(edge.backward ? 0 : playback.Seconds() - 1);
    ASSERT_TRUE(ends.TakeSourcesEnd());
}

using StepToTheEdge = testing::TestWithParam<Edge>;
INSTANTIATE_TEST_SUITE_P(, StepToTheEdge,
                         testing::Values(Edge{.backward = true, .pooled = true},
                                         Edge{.backward = false, .pooled = true},
                                         Edge{.backward = true, .pooled = false},
                                         Edge{.backward = false, .pooled = false}),
                         NameOfEdge);

// Four steps away from the edge and four back onto it, and at once out of frame mode: the end that the steps met is
// told as theirs, whenever it is told. Play then goes on forward, and the recording's end is told once, after its
// last frame.
TEST_P(StepToTheEdge, TellsTheStepsEndAlsoWhenFrameModeEndsAtOnce)
{
    constexpr int kRounds = 20;
    constexpr int kSteps = 4;
    const auto [backward, pooled] = GetParam();
    const CBusyCores busy;
    for (int round = 0; round < kRounds; ++round)
    {
        CPlayback playback;
        CEnds ends(playback.player);
        ASSERT_NO_FATAL_FAILURE(HoldBesideTheEdge(playback, ends, GetParam()));
        const int edge = backward ? 0 : playback.LastFrame();

        int frame = playback.player.Window().ShownNumber();
        for (int step = 0; step < kSteps && backward; ++step)
        {
            ASSERT_EQ(playback.Step(kForward), ++frame);
        }
        while (frame != edge)
        {
            frame += backward ? -1 : 1;
            ASSERT_EQ(playback.Step(backward), frame) << "round " << round;
        }
        playback.player.Forget();
        ASSERT_EQ(QV_FrameEx(playback.Handle(), 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE), QV_OK);
        if (backward)
        {
            // Without the pool the steps back are the file player's, and the stream goes on from its own picture.
            const std::vector<int> frames = playback.PlayOut();
            ASSERT_FALSE(frames.empty());
            ASSERT_EQ(frames, Numbers(pooled ? 1 : frames.front(), playback.LastFrame())) << "round " << round;
        }
        else
        {
            EXPECT_TRUE(HoldsFor([&] { return playback.player.Count(QV_STATUS_DECODE_FINISHED) == 0; }));
        }
        std::vector<int> told = ends.Take();
        if (backward && !told.empty() && told.back() == QV_STATUS_DECODE_FINISHED)
        {
            told.pop_back(); // The recording's own end, after its last frame.
        }
        ASSERT_THAT(told, StepEndsOf(backward)) << "round " << round;
    }
}

// A step that finds no picture beyond the edge answers QV_OK and holds the picture, and the end that the steps met is
// told once. Without the pool the steps back are the file player's, which tells no end of its own.
TEST_P(StepToTheEdge, AStepPastItHoldsThePictureAndTellsTheEndOnce)
{
    constexpr int kStepsPast = 3;
    const auto [backward, pooled] = GetParam();
    CPlayback playback;
    CEnds ends(playback.player);
    ASSERT_NO_FATAL_FAILURE(HoldBesideTheEdge(playback, ends, GetParam()));
    const int edge = backward ? 0 : playback.LastFrame();

    for (int frame = playback.player.Window().ShownNumber(); frame != edge;)
    {
        ASSERT_EQ(playback.Step(kForward), ++frame);
    }
    for (int step = 0; step < kStepsPast; ++step)
    {
        ASSERT_EQ(QV_Frame(playback.Handle(), backward), QV_OK) << "step " << step;
        EXPECT_EQ(playback.player.Window().ShownNumber(), edge);
    }
    // With the pool a step back takes the stream backward, which ends at once.
    const std::vector<int> expected =
        !backward ? std::vector{QV_STATUS_STEP_DECODE_FINISHED}
        : pooled  ? std::vector{QV_STATUS_STEP_BACK_STREAM_FINISHED, QV_STATUS_STEP_BACK_DECODE_FINISHED}
                  : std::vector{QV_STATUS_STEP_BACK_DECODE_FINISHED};
    std::vector<int> told;
    EXPECT_TRUE(WaitUntil([&] {
        told = Joined(told, ends.Take());
        return told.size() >= expected.size();
    }));
    EXPECT_TRUE(HoldsFor([&] { return ends.Take().empty(); }));
    EXPECT_THAT(told, testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(QV_IsFrame(playback.Handle()), 1);
    EXPECT_TRUE(HoldsFor([&] { return playback.player.Window().ShownNumber() == edge; }));
}

} // namespace
} // namespace Test
