// The two buffers at the edges that a camera in real time does not reach: full rings, and sources out of order.

#include "Container/PackWriter.h"
#include "InstantReplay/MemListPool.h"
#include "InstantReplay/MemPool.h"

#include <gmock/gmock.h>

#include <numeric>

namespace InstantReplay
{
namespace
{

using testing::ElementsAre;
using testing::Pair;

constexpr int64_t kStartMs = 1'704'067'200'000;
constexpr int64_t kGopMs = 2000;
constexpr int16_t kZoneMinutes = 480;

/// Appends what it is given.
ByteSink Into(Bytes& bytes)
{
    // The sink holds a reference, so `bytes` must outlive it.
    return [&bytes](ByteView more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return 0;
    };
}

class TimeWindow : public testing::Test
{
protected:
    TimeWindow()
    {
        EXPECT_TRUE(m_window.Init(
            10, [this](int64_t timeMs, int gap, bool) { m_vTimes.emplace_back(timeMs, gap); }, ""));
        m_window.ClearBuffer(nullptr);
    }

    /// A key frame, the GOP's last frame, and then a B-frame between the two.
    Bytes Gop(int number) const
    {
        using Container::FrameKind;
        // The times run 0, 1999 and 1000 ms from the GOP's start, so time steps back within a GOP
        // and the window must not take that for a source out of order.
        Bytes gop;
        for (const int64_t offsetMs : {int64_t{0}, kGopMs - 1, kGopMs / 2})
        {
            const Container::FrameInfo frame{offsetMs == 0 ? FrameKind::Key : FrameKind::Predicted,
                                             kStartMs + number * kGopMs + offsetMs,
                                             kZoneMinutes,
                                             {Container::VideoCodec::H264}};
            // The filler byte carries the GOP's number, so a comparison tells one GOP from
            // another. With its high bit set it is not zero, and the payload cannot look like a
            // start code.
            Into(gop)(Container::WritePack(frame, Bytes(m_uFrameSize, static_cast<uint8_t>(0x80 | number))));
        }
        return gop;
    }

    Bytes Gops(int first, int last) const
    {
        Bytes stream;
        for (int number = first; number <= last; ++number)
        {
            Into(stream)(Gop(number));
        }
        return stream;
    }

    void Input(std::initializer_list<int> numbers, bool reverse = false)
    {
        for (const int number : numbers)
        {
            EXPECT_TRUE(m_window.InputData(Gop(number), reverse));
        }
    }

    Bytes Replay(bool instant) const
    {
        Bytes bytes;
        EXPECT_EQ(m_window.GetReplayData(instant, Into(bytes)), 0);
        return bytes;
    }

    Bytes Backlog(size_t length, int64_t timeMs) const
    {
        Bytes bytes;
        EXPECT_EQ(m_window.GetStreamDate(length, timeMs, Into(bytes)), 0);
        return bytes;
    }

    size_t m_uFrameSize = 100;
    std::vector<std::pair<int64_t, int>> m_vTimes;
    MemListPool m_window;
};

TEST_F(TimeWindow, KeepsTheNewestGopsWholeAsItsRingGoesRoundEitherWay)
{
    m_uFrameSize = 1'000'000; // Six GOPs fit, and a slot crosses the ring's end.
    for (int number = 0; number <= 8; ++number)
    {
        Input({number});
    }
    EXPECT_TRUE(Replay(false) == Gops(2, 8));

    // The second run goes backward from an empty window, and the replay must still come in rising
    // time.
    m_window.ClearBuffer(nullptr);
    for (int number = 8; number >= 0; --number)
    {
        Input({number}, true);
    }
    EXPECT_TRUE(Replay(false) == Gops(0, 6));
}

TEST_F(TimeWindow, TakesARepeatedGopOnceAndNoneThatGoesBack)
{
    // The second 1 and the late 0 are accepted by InputData, which answers true, but they leave no
    // trace in the replay.
    Input({0, 1, 1, 2, 0, 3, 4});
    EXPECT_EQ(Replay(false), Gops(0, 4));
}

TEST_F(TimeWindow, ReplaysItsSecondsOrAllThatItHas)
{
    // Five GOPs of 2 s fill the 10 s of the window, so an instant replay gives them all. With
    // eight it gives five again, 2 to 6, without the newest.
    Input({0, 1, 2, 3, 4});
    EXPECT_EQ(Replay(true), Gops(0, 4));
    Input({5, 6, 7});
    EXPECT_EQ(Replay(true), Gops(2, 6));
}

TEST_F(TimeWindow, BeginsAClipByTheDecodersTimeOrByBytesAndEndsItWithTheLastByte)
{
    Bytes stream = Gops(0, 4);
    // The last GOP lacks its final 30 bytes. A clip must still end with the last byte that came
    // in.
    stream.resize(stream.size() - 30);
    ASSERT_TRUE(m_window.InputData(stream, false));
    // The GOPs are equally long, so the GOP's number times that length is where it begins.
    const auto from = [&](int number) { return Bytes(stream.begin() + number * Gop(0).size(), stream.end()); };

    EXPECT_THAT(m_vTimes, ElementsAre(Pair(kStartMs, 0), Pair(kStartMs + kGopMs, 2)));
    // GOP 1 covers 2000 to 3999 ms: 3999 still begins with it, and 4000 begins with GOP 2.
    EXPECT_EQ(Backlog(0, kStartMs + 2 * kGopMs - 1), from(1));
    EXPECT_EQ(Backlog(0, kStartMs + 2 * kGopMs), from(2));
    // With a length, the backlog goes back to the start of a GOP that leaves at least so many
    // bytes. One byte needs GOP 4. A full GOP's length needs GOP 3, as GOP 4 is 30 bytes short.
    // More than there is gives the whole stream.
    EXPECT_EQ(Backlog(1, 0), from(4));
    EXPECT_EQ(Backlog(Gop(0).size(), 0), from(3));
    EXPECT_EQ(Backlog(stream.size() * 2, 0), stream);
}

TEST(MemoryBlock, GivesItsNewestBytesInOrderAndNoMore)
{
    constexpr size_t kSize = 10;
    CMemPool block;
    ASSERT_TRUE(block.Init(kSize));
    Bytes stream;
    // To the very end, round it, larger than the block, and of its size.
    for (const size_t length : {3, 7, 4, 9, 25, 10, 1})
    {
        Bytes bytes(length);
        // The values run on from one input to the next, so a byte's value is its place in the
        // stream. The 59 bytes in all do not overflow a byte.
        std::iota(bytes.begin(), bytes.end(), stream.size());
        ASSERT_TRUE(block.InputData(bytes));
        Into(stream)(bytes);
        for (const size_t wanted : {0, 2, 8, 10, 50})
        {
            Bytes newest;
            EXPECT_EQ(block.GetData(wanted, Into(newest)), 0);
            // After the first input, a wish for 8 gives the 3 bytes there are. Later a wish for 50
            // gives the 10 that the block holds, and a wish for 0 gives none.
            EXPECT_EQ(newest, Bytes(stream.end() - std::min({wanted, kSize, stream.size()}), stream.end()));
        }
    }
}

} // namespace
} // namespace InstantReplay
