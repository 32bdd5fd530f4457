/*
 * Checks the ring file with blocks that cross its end, with folders that cannot be made and with a
 * limit on the size of files.
 */
#include "BufferPool/FileBufPool.h"
#include "Support/FileSizeLimit.h"
#include "Support/Files.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Test
{
namespace
{

using BufferPool::CFileBufPool;
using InitResult = CFileBufPool::InitResult;

constexpr uint32_t kRingSize = 1000;

TEST(FileBufPool, WrapsBlocksAroundItsEndAndLeavesNoFile)
{
    const CTempFolder folder;
    CFileBufPool ring;
    ASSERT_EQ(ring.Init(kRingSize, folder.PathOf("new/folder"), "Ring"), InitResult::Done);
    EXPECT_EQ(ring.Init(2 * kRingSize, folder.Path(), "Ring"), InitResult::AlreadyOpen);
    EXPECT_THAT(FilesIn(folder.Path()), testing::IsEmpty());

    Bytes block(100);
    std::iota(block.begin(), block.end(), 1);
    // A block of 100 bytes at 900 stops exactly at the end of the ring, at 901 its last byte wraps
    // to 0, and at 999 just its first byte fits before the end.
    for (const uint32_t offset : {0U, 900U, 901U, 999U})
    {
        Bytes read(block.size());
        ASSERT_EQ(ring.Fun_InputBlock(offset, block), 0);
        ASSERT_EQ(ring.Fun_OutputBlock(offset, read), 0);
        EXPECT_EQ(read, block) << offset;
    }
    Bytes first(1);
    ASSERT_EQ(ring.Fun_OutputBlock(0, first), 0);
    // The write at 999 came last: its byte 1 went to 999 and its byte 2 to 0.
    EXPECT_EQ(first[0], 2);

    ring.UnInit();
    EXPECT_NE(ring.Fun_InputBlock(0, block), 0);
}

TEST(FileBufPool, FallsBackToTheTemporaryFolder)
{
    // Nothing can be created under /proc, so Done means that the ring went elsewhere.
    EXPECT_EQ(CFileBufPool().Init(kRingSize, "/proc/nowhere", "Ring"), InitResult::Done);

    const CScopedVariable noTempFolder("TMPDIR", "/proc/nowhere");
    EXPECT_EQ(CFileBufPool().Init(kRingSize, "", "Ring"), InitResult::Failed);
}

TEST(FileBufPool, TakesItsRoomAtOnceOrIsNone)
{
    const CTempFolder folder;
    // With 999 bytes the room is one byte short, and Init itself has to fail, not a later write.
    for (const rlim_t room : {kRingSize - 1, kRingSize})
    {
        const CFileSizeLimit limit(room);
        EXPECT_EQ(CFileBufPool().Init(kRingSize, folder.Path(), "Ring"),
                  room < kRingSize ? InitResult::Failed : InitResult::Done)
            << room;
    }
    EXPECT_THAT(FilesIn(folder.Path()), testing::IsEmpty());
}

} // namespace
} // namespace Test
