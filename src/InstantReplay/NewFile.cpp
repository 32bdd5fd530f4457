/*
 * Writes new files from content that is pushed block by block into a sink, and deletes the target
 * again if writing or closing it fails. A copy is the same operation with a reader of the source
 * as its content, so both share one clean-up path.
 */
#include "InstantReplay/NewFile.h"

#include <algorithm>
#include <cerrno>

namespace InstantReplay
{
namespace
{

constexpr int64_t kCopyBlockSize = 512'000;

int ReadAll(const XRT_File& file, const ByteSink& sink)
{
    const int64_t size = file.Size();
    int error = size < 0 ? EIO : 0;
    Bytes block;
    // 1,200,000 bytes go out as blocks of 512,000, 512,000 and 176,000. An empty file never calls
    // the sink and answers 0.
    for (int64_t offset = 0; offset < size && error == 0; offset += kCopyBlockSize)
    {
        block.resize(std::min(kCopyBlockSize, size - offset));
        error = file.ReadAt(offset, block.data(), block.size());
        error = error != 0 ? error : sink(block);
    }
    return error;
}

} // namespace

int FillNewFile(XRT_File& file, const std::string& path, const FileContent& content)
{
    const int written = content([&file](ByteView bytes) { return file.Write(bytes.data(), bytes.size()); });
    const int closed = file.Close();
    if (written != 0 || closed != 0)
    {
        // The failure answered is the write's; a part that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(path));
    }
    return written != 0 ? written : closed;
}

int CopyToNewFile(const std::string& source, const std::string& target)
{
    XRT_File from;
    XRT_File to;
    if (const int error = from.OpenForReading(source))
    {
        return error;
    }
    // Returns before FillNewFile, so a file that already stood at the target is not deleted.
    if (const int error = to.CreateNew(target))
    {
        return error;
    }
    return FillNewFile(to, target, [&](const ByteSink& sink) {
        const int error = ReadAll(from, sink);
        // Synced before the close, so that a failure here still removes the copy.
        return error != 0 ? error : to.Sync();
    });
}

} // namespace InstantReplay
