/*
 * Drives the pool from its input to its callbacks, with numbered frames instead of real video.
 * Feed packs frame numbers into a block as times, and OnData reads them back out of what the pool
 * delivers and appends them to `output`, which ExpectOutput compares and empties. The event
 * decoderTakes stands in for the decoder: while it is reset, a delivery hangs in the callback, so
 * a test can act on the pool at that very moment. Head has to come before Feed, or the data is
 * refused.
 */
#include "BufferPool/MemBufPool.h"
#include "Common/Guarded.h"
#include "Container/Head.h"
#include "Container/PackWriter.h"
#include "Runtime/Event.h"
#include "Support/Wait.h"
#include "quorvid/types.h"

#include <gmock/gmock.h>

#include <future>
#include <numeric>

namespace Test
{
namespace
{

using namespace BufferPool;
using testing::ElementsAre;

constexpr int64_t kStartMs = 1'704'067'200'000;
constexpr int kFrameMs = 600;
// Even frames are key frames and odd ones predicted, so frames 4 and 5 form one GOP.
constexpr int kGopFrames = 2;
constexpr int kStreamId = 7;
constexpr bool kForward = false;
constexpr bool kBackward = true;

// What the data callback notes beside the numbers of the frames.
constexpr int kHead = -QV_STREAM_HEAD;
constexpr int kEnd = -QV_STREAM_PLAYBACK_FINISH;
constexpr int kFlushed = -QV_NULL_DATA;

constexpr int64_t TimeOf(int frame)
{
    return kStartMs + int64_t{frame} * kFrameMs;
}

std::vector<int> FramesIn(ByteView bytes)
{
    std::vector<int> frames;
    const Analysis::StreamPtr analyser(ZVXANA_CreateStreamEx(0, nullptr));
    // A refused block yields no frames, which the caller's expectation then catches.
    static_cast<void>(ZVXANA_InputData(analyser.get(), bytes.data(), static_cast<uint32_t>(bytes.size())));
    for (ZVXANA_PACKET packet; ZVXANA_GetOnePacketEx(analyser.get(), &packet) == 0;)
    {
        // Undoes TimeOf: a packet 1800 ms after the start is frame 3.
        frames.push_back(static_cast<int>((packet.tUtcTime - kStartMs) / kFrameMs));
    }
    return frames;
}

class MemBufPool : public testing::Test
{
protected:
    MemBufPool()
    {
        // The callback waits for this event, so it has to be set before a delivery can pass.
        decoderTakes.Set();
        EXPECT_TRUE(
            pool.Init([this](int type, const uint8_t* data, uint32_t length, int) { OnData(type, data, length); },
                      [this](float level, int) { lastLevel = level; },
                      [this](int64_t time, int gap, bool) { keyFrames.emplace_back(time, gap); }, ""));
        pool.SetTimeType(3, "+08:00");
    }

    // A delivery may still hang in the callback when a test ends. It has to be let go before the
    // members are destroyed, or the pool could not finish it.
    ~MemBufPool() override { decoderTakes.Set(); }

    void OnData(int type, const uint8_t* data, uint32_t length)
    {
        // Counted before the wait, so that a test can see that a delivery has arrived and is being
        // held.
        ++deliveries;
        decoderTakes.Wait();
        const std::vector<int> notes = type == QV_STREAM_DATA ? FramesIn({data, length}) : std::vector{-type};
        // This type is not noted, so the expected lists need not mention it.
        if (type != kRanDryBlock)
        {
            output.Update([&](auto& all) { all.insert(all.end(), notes.begin(), notes.end()); });
        }
    }

    int Head(bool reverse = kForward)
    {
        const Container::HeadBytes head = Container::WriteHead({});
        return pool.InputData(QV_STREAM_HEAD, head.data(), head.size(), reverse, kStreamId);
    }

    int Feed(const std::vector<int>& frames, bool reverse = kForward)
    {
        Container::Bytes block;
        for (const int frame : frames)
        {
            const auto kind = frame % kGopFrames == 0 ? Container::FrameKind::Key : Container::FrameKind::Predicted;
            const Container::Bytes pack =
                Container::WritePack({kind, TimeOf(frame), 8 * 60, {Container::VideoCodec::H264}}, Container::Bytes(9));
            // The packs are joined and go in with a single call, so one call can hold several
            // GOPs.
            block.insert(block.end(), pack.begin(), pack.end());
        }
        return pool.InputData(QV_STREAM_DATA, block.data(), static_cast<uint32_t>(block.size()), reverse, kStreamId);
    }

    void End(bool reverse)
    {
        static_cast<void>(pool.InputData(QV_STREAM_PLAYBACK_FINISH, nullptr, 0, reverse, kStreamId));
    }

    void Turn(int frame, bool reverse)
    {
        pool.SetStopStream();
        // The level is reset while the output is stopped, so a level seen later was reported after
        // the turn.
        lastLevel = -1.0F;
        pool.ChangeMode(TimeOf(frame), reverse, kStreamId);
        pool.SetResetStream();
    }

    void ExpectOutput(const std::vector<int>& expected)
    {
        // Waits for the number of notes first and then empties the list. A surplus note that
        // arrives late shows up in the next comparison.
        EXPECT_TRUE(WaitUntil([&] { return output.Load().size() >= expected.size(); }));
        EXPECT_EQ(output.Exchange({}), expected);
    }

    /// Holds the next delivery, as a paused decoder does, and feeds the pool until there is one.
    void BlockOutputOn(const std::vector<int>& frames)
    {
        // The event is reset before feeding, or the delivery could slip through before it is held.
        decoderTakes.Reset();
        const int before = deliveries;
        Feed(frames);
        ASSERT_TRUE(WaitUntil([&] { return deliveries > before; }));
    }

    template <typename Result>
    static bool StaysBlocked(const std::future<Result>& call)
    {
        // True means no more than that the call has not returned within 100 ms.
        return call.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout;
    }

    XRT_Event decoderTakes;
    std::atomic<int> deliveries = 0;
    Guarded<std::vector<int>> output;
    std::atomic<float> lastLevel = -1.0F;
    std::vector<std::pair<int64_t, int>> keyFrames;
    // Declared last and so destroyed first, while the event and the lists that its callbacks use
    // still exist.
    CMemBufPool pool;
};

TEST_F(MemBufPool, RefusesWhatItCannotTake)
{
    // There has been no head yet, so there is nothing to analyse the data with.
    EXPECT_EQ(Feed({0}), QV_ERR_ANALYSIS_NO_HANDLE);
    pool.SetFluidControl(false);
    EXPECT_EQ(Head(), QV_ERR_NOT_INITIALISED);

    pool.UnInit();
    // After UnInit the switch has no effect, as the next line shows.
    pool.SetFluidControl(true);
    EXPECT_FALSE(pool.GetFluidControl());
    EXPECT_FALSE(pool.Clear(true));
    EXPECT_EQ(pool.GetPlayEndtime(), 0);
}

TEST_F(MemBufPool, TellsTheTimesOfItsGopsAndOfTheFirstTwoKeyFrames)
{
    Head();
    EXPECT_FALSE(pool.IsSmootchSwitch());
    // Frame 8 closes the GOP of 6 and 7 but is itself still being built, so the times below end at
    // 7. Four key frames go in, and just the first two are reported.
    Feed({2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(pool.IsSmootchSwitch());
    EXPECT_THAT(keyFrames, ElementsAre(std::pair(TimeOf(2), 0), std::pair(TimeOf(4), 2)));
    EXPECT_EQ(pool.GetTmStartTime(), TimeOf(2));
    // This is the beginning of the last finished GOP, and the next line has its end.
    EXPECT_EQ(pool.GetTmEndTime(), TimeOf(6));
    EXPECT_EQ(pool.GetTmEndTimeEnd(), TimeOf(7));
    EXPECT_EQ(pool.GetPlayEndtime(), TimeOf(7));
    pool.SetOutput(kBackward);
    // Backward, the play end is the early side of the pool.
    EXPECT_EQ(pool.GetPlayEndtime(), TimeOf(2));
}

TEST_F(MemBufPool, AnEndMarkBelongsToItsSide)
{
    Head();
    Feed({2, 3, 4, 5});
    End(kForward);
    ExpectOutput({kHead, 2, 3, 4, 5, kEnd});

    Turn(5, kBackward);
    // No end mark follows, because just the forward side has ended. The pool runs empty instead.
    ExpectOutput({4, 5, 2, 3});
    EXPECT_TRUE(WaitUntil([&] { return lastLevel == kEmptyLevel; })) << "an empty pool asks for data";

    pool.GetPlayEndtime();
    Feed({2, 3, 0, 1}, kBackward);
    End(kBackward);
    // Frames 2 and 3 are in the pool already, so just 0 and 1 come out, with the mark of the
    // backward side.
    ExpectOutput({0, 1, kEnd});

    Turn(3, kForward);
    // The forward mark has outlived both turns and is sent again when the output reaches its side.
    ExpectOutput({2, 3, 4, 5, kEnd});
    Turn(0, kBackward);
    ExpectOutput({0, kEnd});

    pool.SetFlushNoMsg();
    ExpectOutput({kFlushed});
}

TEST_F(MemBufPool, ClearAndStopWaitForTheBlockOnItsWay)
{
    Head();
    BlockOutputOn({0, 1, 2, 3});
    auto stop = std::async([this] { pool.SetStopStream(); });
    // Frame 0 is in the callback, and the stop may not return before that is done. Frames 1 to 3
    // stay in the pool until the reset.
    EXPECT_TRUE(StaysBlocked(stop));
    decoderTakes.Set();
    stop.get();
    EXPECT_THAT(output.Exchange({}), ElementsAre(kHead, 0));
    pool.SetResetStream();
    ExpectOutput({1, 2, 3});

    BlockOutputOn({4, 5});
    // The fixture's pool is initialised.
    auto clear = std::async([this] { static_cast<void>(pool.Clear(false)); });
    // The pool is already empty while the clear still waits for frame 4. Frame 5 is therefore
    // lost, and the next output starts at 10.
    ASSERT_TRUE(WaitUntil([this] { return !pool.IsSmootchSwitch(); }));
    EXPECT_TRUE(StaysBlocked(clear));
    decoderTakes.Set();
    clear.get();
    EXPECT_THAT(output.Exchange({}), ElementsAre(4));
    Feed({10, 11});
    ExpectOutput({10, 11});
}

TEST_F(MemBufPool, AHeadThatWaitsForTheDecoderHoldsNoLock)
{
    decoderTakes.Reset();
    auto head = std::async([this] { Head(); });
    ASSERT_TRUE(WaitUntil([this] { return deliveries == 1; }));
    // This call would hang if the waiting head held the lock of the pool.
    EXPECT_TRUE(pool.GetFluidControl());
    // The future waits for its task when it is destroyed, so the decoder has to be let go before
    // the scope ends.
    decoderTakes.Set();
}

TEST_F(MemBufPool, AnInputThatOutrunsTheOutputWaitsUntilItIsLetGo)
{
    std::vector<int> frames(3000 * kGopFrames); // More GOPs than the ring keeps.
    std::iota(frames.begin(), frames.end(), 0);
    const std::function<void()> releases[] = {
        [this] { pool.ChangeMode(TimeOf(0), kBackward, kStreamId); },
        [this] { pool.PushData(false); },
        [this] { pool.ReleaseInput(); },
    };
    const auto feedUntilFull = [&] {
        // The fixture's pool is initialised.
        static_cast<void>(pool.Clear(true));
        // With the output stopped nothing drains the pool, so the input is sure to fill it and
        // wait.
        pool.SetStopStream();
        auto input = std::async([&] { Feed(frames); });
        EXPECT_TRUE(WaitUntil([this] { return pool.GetLevel() > 1.399F; }));
        EXPECT_TRUE(StaysBlocked(input));
        return input;
    };

    Head();
    ExpectOutput({kHead});
    auto input = feedUntilFull();
    pool.SetResetStream();
    // Resumed output makes room step by step, and none of the 6000 frames may be lost or doubled.
    ExpectOutput(frames);
    input.get();

    for (const auto& release : releases)
    {
        input = feedUntilFull();
        // The output is still stopped here, so it is the release alone that lets the input return.
        release();
        input.get();
    }
}

TEST_F(MemBufPool, AClipGetsEachBlockOnceAndBeforeTheDecoder)
{
    Guarded<std::vector<int>> clip;
    const auto record = [&](ByteView bytes) {
        clip.Update([&](auto& all) { std::ranges::copy(FramesIn(bytes), std::back_inserter(all)); });
    };
    Head();
    Feed({0, 1, 2, 3});
    ExpectOutput({kHead, 0, 1, 2, 3});

    BlockOutputOn({4, 5});
    // Frame 3 lies in the GOP that starts at 2, so the clip begins there. It also takes frame 4,
    // which is in the callback at this moment, and must not get it a second time.
    pool.GetPartStream(TimeOf(3), record);
    decoderTakes.Set();
    ExpectOutput({4, 5});

    BlockOutputOn({6, 7});
    pool.StopPartStream();
    decoderTakes.Set();
    ExpectOutput({6, 7});
    // Frame 6 was recorded before the decoder had taken it, and 7 went out after the stop.
    EXPECT_THAT(clip.Load(), ElementsAre(2, 3, 4, 5, 6));
}

} // namespace
} // namespace Test
