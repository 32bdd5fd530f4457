#include "Robustness/EverySource.h"

#include <gmock/gmock.h>
#include <malloc.h>

#include <optional>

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

/// For the C library, which keeps the name of each cycle's media folder, and for caches that are fuller or emptier.
constexpr size_t kHeapSlack = 48 << 10;

/// The allocator counts the small blocks that it keeps at hand for a thread as being in use. This makes it keep all
/// that it will.
void FillAllocatorsCache()
{
    constexpr size_t kSizeStep = 16;
    constexpr size_t kLargestCached = 1040;
    constexpr size_t kCachedOfEachSize = 7;
    for (size_t size = kSizeStep / 2; size <= kLargestCached; size += kSizeStep)
    {
        const std::vector<std::vector<char>> blocks(kCachedOfEachSize, std::vector<char>(size));
    }
}

/// Empty under ThreadSanitizer, whose count of allocated bytes is no measure: between two cycles it jumps by hundreds
/// of kilobytes that stay, and once fell from 565 KB to nothing while the heap was in use. The same cycles are
/// measured without a sanitizer and under AddressSanitizer, whose counts are exact.
std::optional<size_t> HeapInUse()
{
#ifdef __SANITIZE_THREAD__
    return std::nullopt;
#endif
    if (__sanitizer_get_current_allocated_bytes != nullptr)
    {
        return __sanitizer_get_current_allocated_bytes();
    }
    FillAllocatorsCache();
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

/// Those of temporary files and of shared memory.
size_t CountPassingMappings()
{
    const std::string maps = ReadText("/proc/self/maps");
    size_t count = 0;
    for (const std::string& name : {TempFolder(), std::string("/memfd:"), std::string("/SYSV")})
    {
        for (size_t at = maps.find(name); at != std::string::npos; at = maps.find(name, at + 1))
        {
            ++count;
        }
    }
    return count;
}

/// Starts the environment, plays a live and a recorded source with a clip of each, and releases it all while it plays.
void RunCycle(size_t number)
{
    // A site reads the whole log, which would make each cycle slower than the last.
    std::ranges::for_each(FilesIn(LogFolder()), [](const std::string& log) { WriteText(log, ""); });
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
    mallopt(M_ARENA_MAX, 1);                        // Each further arena would count as in use, too.
    const size_t mappings = CountPassingMappings(); // ThreadSanitizer has some of its own.
    RunCycle(0);
    const int threads = CountThreads();
    const int descriptors = CountDescriptors();

    // Each SDK, and what it uses, is loaded once and stays.
    const size_t firstRound = SourcesOf(QV_PLAY_BACK).size();
    std::optional<size_t> heap;
    for (size_t number = 1; number < kCycles; ++number)
    {
        heap = number == firstRound ? HeapInUse() : heap;
        ASSERT_NO_FATAL_FAILURE(RunCycle(number));
    }
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads; })) << CountThreads() << " for " << threads;
    EXPECT_EQ(CountDescriptors(), descriptors);
    EXPECT_THAT(FilesIn(TempFolder()), testing::IsEmpty());
    EXPECT_EQ(CountPassingMappings(), mappings);
    if (const std::optional<size_t> heapAtLast = HeapInUse(); heap && heapAtLast)
    {
        std::cout << "The heap went from " << *heap << " to " << *heapAtLast << " bytes\n";
        EXPECT_LE(*heapAtLast, *heap + kHeapSlack);
    }
}

} // namespace
} // namespace Test
