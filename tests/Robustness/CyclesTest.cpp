#include "Robustness/EverySource.h"

#include <gmock/gmock.h>
#include <malloc.h>

// Defined by the sanitizers' run-time libraries, and null without one.
extern "C" [[gnu::weak, gnu::visibility("default")]] size_t __sanitizer_get_current_allocated_bytes();

namespace Test
{
namespace
{

/// A sanitizer makes each new thread many times as dear, and finds most leaks by itself.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr size_t kCycles = 40;
#else
constexpr size_t kCycles = 200;
#endif

/// For what the allocator and the libraries keep at hand. A hundred bytes lost in each of 200 cycles exceed it.
constexpr size_t kHeapSlack = 16 << 10;

size_t HeapInUse()
{
    if (__sanitizer_get_current_allocated_bytes != nullptr)
    {
        return __sanitizer_get_current_allocated_bytes();
    }
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

/// Starts the environment, plays a live and a recorded source with a clip of each, and releases it all while it plays.
void RunCycle(size_t number)
{
    CSite site({{"ReStartDpIsOpen", 1}});
    CPlayer live(site, QV_PLAY_LIVE);
    CPlayer recorded(site, QV_PLAY_BACK);
    for (const auto& [player, playType] : {std::pair{&live, QV_PLAY_LIVE}, {&recorded, QV_PLAY_BACK}})
    {
        const std::span<const Source> sources = SourcesOf(playType);
        ASSERT_EQ(sources[number % sources.size()].start(site, *player, {}), QV_OK);
    }
    const QVClipsParam clip = ClipRequest(site.Media().PathOf("clips"));
    for (const CPlayer* player : {&live, &recorded})
    {
        ASSERT_TRUE(player->WaitFor(QV_STATUS_FIRST_PICTURE)) << "cycle " << number;
        ASSERT_EQ(QV_StartClips(player->Handle(), &clip), QV_OK);
    }
    if (number % 2 == 1)
    {
        ASSERT_EQ(QV_StartInstant(live.Handle(), 1), QV_OK);
    }
    ASSERT_EQ(QV_UnInitEnv(), QV_OK);
    EXPECT_EQ(site.Device()->OpenHandles(), 0U);
}

TEST(Cycles, LeaveNoThreadDescriptorFileOrMemoryBehind)
{
    RunCycle(0);
    const int threads = CountThreads();
    const int descriptors = CountDescriptors();

    // Each SDK, and what it uses, is loaded once and stays.
    const size_t firstRound = SourcesOf(QV_PLAY_BACK).size();
    size_t heap = 0;
    for (size_t number = 1; number < kCycles; ++number)
    {
        heap = number == firstRound ? HeapInUse() : heap;
        ASSERT_NO_FATAL_FAILURE(RunCycle(number));
    }
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads; })) << CountThreads() << " for " << threads;
    EXPECT_EQ(CountDescriptors(), descriptors);
    EXPECT_THAT(FilesIn(TempFolder()), testing::IsEmpty());
    EXPECT_THAT(ReadText("/proc/self/maps"), testing::Not(testing::ContainsRegex("(memfd|SYSV|/tmp/).*deleted")));
    std::cout << heap << " " << HeapInUse() << "\n";
    EXPECT_LE(HeapInUse(), heap + kHeapSlack);
}

} // namespace
} // namespace Test
