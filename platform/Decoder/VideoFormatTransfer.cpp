/*
 * Encrypts a clip into a temporary file beside the target, and renames that over the target once
 * it is complete. `Translate` checks the mode and makes the key, then hands over to `Encrypt`,
 * which owns both files and has `Seal` copy the source chunk by chunk. The source is read to its
 * end before the rename, which is why source and target may be the same path.
 */
#include "Decoder/VideoFormatTransfer.h"

#include "Base/StringUtil.h"
#include "Decoder/Codes.h"
#include "Decoder/File/ClipCipher.h"
#include "Runtime/File.h"
#include "Runtime/Process.h"

#include <atomic>

namespace FRAMIX
{
namespace
{

/// In the target's folder, so that it can be renamed, and short, so that it fits wherever the target's name does.
std::string TemporaryPath(const std::string& target)
{
    // The process id keeps processes apart and the count keeps threads apart. For "/clips/a.mp4",
    // process 77 gets "/clips/.sealing-77-1" first.
    static std::atomic<unsigned> count = 0;
    // Without a slash, `rfind` gives npos, and adding 1 wraps it to 0: the folder is empty and the
    // path stays relative.
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    return folder + Base::Format(".sealing-%d-%u", XRT_GetProcessId(), ++count);
}

// Writes the header and then the sealed chunks in order. `source` must have a size that can be
// read, as `Encrypt` has checked.
[[nodiscard]] int Seal(const XRT_File& source, XRT_File& target, const CClipCipher& cipher)
{
    if (target.Write(cipher.Header().data(), cipher.Header().size()) != 0)
    {
        return kErrorWriteFile;
    }
    const auto size = static_cast<uint64_t>(source.Size());
    Container::Bytes clear;
    // Index 0 runs even for an empty source, which so gets one empty chunk that is marked as the
    // last. A source of two and a half chunks gives indexes 0, 1 and 2, and one of exactly two
    // ends with index 1.
    for (uint64_t index = 0, offset = 0; index == 0 || offset < size; ++index, offset += clear.size())
    {
        clear.resize(std::min(CClipCipher::kChunkSize, size - offset));
        // A source that has become shorter since `Size` was asked ends here, as `ReadAt` fails
        // when it cannot fill the buffer.
        if (source.ReadAt(offset, clear.data(), clear.size()) != 0)
        {
            return kErrorOpenFile;
        }
        const std::optional<Container::Bytes> sealed = cipher.Seal(index, offset + clear.size() == size, clear);
        if (!sealed)
        {
            return kErrorResource;
        }
        if (target.Write(sealed->data(), sealed->size()) != 0)
        {
            return kErrorWriteFile;
        }
    }
    // Synced before `Encrypt` renames it, so that the target's name does not come to stand for
    // contents that have not reached the disk.
    return target.Sync() == 0 && target.Close() == 0 ? 0 : kErrorWriteFile;
}

} // namespace

int CVideoFormatTransfer::Translate(const std::string& source, const std::string& target, int mode,
                                    const std::string& key)
{
    if (mode != kModeEncrypt)
    {
        return kErrorNotSupported;
    }
    if (key.empty())
    {
        return kErrorKey;
    }
    CClipKey clipKey;
    if (const int code = clipKey.Create(key); code != 0)
    {
        return code;
    }
    return Encrypt(source, target, clipKey);
}

int CVideoFormatTransfer::Encrypt(const std::string& source, const std::string& target, const CClipKey& clipKey)
{
    XRT_File clear;
    if (clear.OpenForReading(source) != 0 || clear.Size() < 0)
    {
        return kErrorOpenFile;
    }
    CClipCipher cipher;
    if (const int code = cipher.Create(clipKey); code != 0)
    {
        return code;
    }

    const std::string temporary = TemporaryPath(target);
    XRT_File sealed;
    // Fails if the name exists. That file is not this call's, so it is left alone.
    if (sealed.CreateNew(temporary) != 0)
    {
        return kErrorWriteFile;
    }
    // From here on a failure must reach the deletion below instead of returning early.
    int code = Seal(clear, sealed, cipher);
    if (code == 0 && XRT_RenameFile(temporary, target) != 0)
    {
        code = kErrorWriteFile;
    }
    if (code != 0)
    {
        // The failure answered is the conversion's; a part that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(temporary));
    }
    return code;
}

} // namespace FRAMIX
