#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

/// An open regular file, unbuffered and not inherited by child processes. An `int` result is 0 or the system's error
/// number. `ReadAt` and `WriteAt` may run on several threads at once.
class XRT_File
{
public:
    enum class Access
    {
        Owner,   ///< Mode 0600.
        Default, ///< Whatever the host's umask allows.
    };

    XRT_File() = default;
    XRT_File(XRT_File&& other) noexcept;
    XRT_File& operator=(XRT_File&& other) noexcept;
    ~XRT_File() { static_cast<void>(Close()); } // Whoever cares for the error closes first.

    [[nodiscard]] int OpenForReading(const std::string& path);
    /// Creates a file to read and write. It never takes over one that exists: that answers `EEXIST`.
    [[nodiscard]] int CreateNew(const std::string& path, Access access = Access::Default);
    /// Creates a private file and unlinks it at once, so that nothing is left behind however the process ends.
    [[nodiscard]] int CreateUnlinked(const std::string& path);
    /// Closing a closed file answers 0.
    [[nodiscard]] int Close();
    bool IsOpen() const { return m_iDescriptor >= 0; }

    /// Appends all of the bytes, or fails.
    [[nodiscard]] int Write(const void* data, size_t size);
    [[nodiscard]] int WriteAt(uint64_t offset, const void* data, size_t size);
    /// Reads exactly `size` bytes; a file that ends before them answers `ENODATA`.
    [[nodiscard]] int ReadAt(uint64_t offset, void* buffer, size_t size) const;

    /// Negative when the file is not open.
    int64_t Size() const;
    /// Cuts or extends the file. `Write` goes on at its new end.
    [[nodiscard]] int Resize(uint64_t size);
    /// Extends the file to `size` bytes that are taken on the disk, so that no write below them fails for want of room.
    /// `EOPNOTSUPP` where the file system cannot promise that; the file then stays as it was.
    [[nodiscard]] int Reserve(uint64_t size);
    /// False once no folder lists the file any more: it, or a folder above it, has been removed.
    bool HasName() const;
    /// Returns when all that was written is on the disk.
    [[nodiscard]] int Sync();

private:
    [[nodiscard]] int Open(const std::string& path, int flags, unsigned mode);

    int m_iDescriptor = -1;
    uint64_t m_uWritten = 0; ///< Where `Write` goes on.
};

/// The whole of a small file; nothing when it cannot be read.
std::optional<std::string> XRT_ReadFile(const std::string& path);
bool XRT_FileExists(const std::string& path);
[[nodiscard]] int XRT_DeleteFile(const std::string& path);
/// Replaces `to` in one step.
[[nodiscard]] int XRT_RenameFile(const std::string& from, const std::string& to);

/// Creates a folder and those above it. One that exists is no error.
[[nodiscard]] int XRT_CreateFolders(const std::string& path);
/// `$TMPDIR`, else "/tmp".
std::string XRT_GetTempFolder();
