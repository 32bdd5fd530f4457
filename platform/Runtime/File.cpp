/*
 * Wraps a file descriptor and some file system calls so that failures come back as error numbers,
 * with 0 for success. An `XRT_File` owns its descriptor, where -1 means closed, and opening or
 * assigning gives up the one it had. Reads and writes name their offset and leave the descriptor's
 * own position alone; `Write` appends by means of `m_uWritten`, which `Resize` also moves.
 * `TransferAll` makes each transfer whole or an error.
 */
#include "Runtime/File.h"

#include "Runtime/Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace
{

// Must take the call's result directly, before anything else can change `errno`.
int ErrorOf(int result)
{
    return result == 0 ? 0 : errno;
}

/// Repeats `transfer(done)`, a read or write of what is left, until `size` bytes have passed.
template <typename Transfer>
int TransferAll(size_t size, Transfer transfer)
{
    for (size_t done = 0; done < size;)
    {
        const ssize_t count = transfer(done);
        // A short count is no error: the next round goes on behind it.
        if (count > 0)
        {
            done += static_cast<size_t>(count);
        }
        else if (count == 0 || errno != EINTR)
        {
            // Nothing more to read is an error here. Asking for 100 bytes at offset 60 of a file
            // of 100 gets 40, then 0, and answers ENODATA with the 40 already in the buffer.
            return count == 0 ? ENODATA : errno;
        }
    }
    return 0;
}

} // namespace

XRT_File::XRT_File(XRT_File&& other) noexcept
{
    *this = std::move(other);
}

XRT_File& XRT_File::operator=(XRT_File&& other) noexcept
{
    if (this != &other)
    {
        static_cast<void>(Close()); // As the destructor does.
        // The other file is left closed, so that its destructor does not close the descriptor that
        // has moved here.
        m_iDescriptor = std::exchange(other.m_iDescriptor, -1);
        m_uWritten = other.m_uWritten;
    }
    return *this;
}

int XRT_File::Open(const std::string& path, int flags, unsigned mode)
{
    static_cast<void>(Close()); // What was open before is given up.
    m_uWritten = 0;
    // O_CLOEXEC keeps the descriptor from programs that the process starts.
    m_iDescriptor = open(path.c_str(), flags | O_CLOEXEC, mode);
    return IsOpen() ? 0 : errno;
}

int XRT_File::OpenForReading(const std::string& path)
{
    // Without O_NONBLOCK, opening a pipe would wait for its writer.
    if (const int error = Open(path, O_RDONLY | O_NONBLOCK, 0))
    {
        return error;
    }
    struct stat status = {};
    // Asks the open descriptor and not the path, which could meanwhile name another file. If fstat
    // fails, `status` is still zero and the answer is EINVAL.
    if (fstat(m_iDescriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        static_cast<void>(Close()); // Nothing was read, and the refusal is the error.
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    return 0;
}

int XRT_File::CreateNew(const std::string& path, Access access)
{
    // O_EXCL makes an existing path fail with EEXIST instead of being opened. The process's umask
    // may take rights away from the 0666.
    return Open(path, O_RDWR | O_CREAT | O_EXCL, access == Access::Owner ? 0600 : 0666);
}

// The file lives on without a name, and the system frees it when its last descriptor is closed.
int XRT_File::CreateUnlinked(const std::string& path)
{
    const int error = CreateNew(path, Access::Owner);
    return error ? error : XRT_DeleteFile(path);
}

int XRT_File::Close()
{
    // The descriptor is forgotten before the result is known. Linux frees the number even when
    // close reports an error, and a second close could hit a file opened since.
    return IsOpen() ? ErrorOf(close(std::exchange(m_iDescriptor, -1))) : 0;
}

int XRT_File::Write(const void* data, size_t size)
{
    const int error = WriteAt(m_uWritten, data, size);
    // After a failure the place stays, so a repeated write covers whatever part got through.
    m_uWritten += error ? 0 : size;
    return error;
}

// Leaves `m_uWritten` alone, so the next `Write` does not follow on from here.
int XRT_File::WriteAt(uint64_t offset, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    return TransferAll(size, [&](size_t done) {
        return pwrite(m_iDescriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
    });
}

int XRT_File::ReadAt(uint64_t offset, void* buffer, size_t size) const
{
    auto* bytes = static_cast<char*>(buffer);
    return TransferAll(size, [&](size_t done) {
        return pread(m_iDescriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
    });
}

int64_t XRT_File::Size() const
{
    struct stat status = {};
    return fstat(m_iDescriptor, &status) == 0 ? status.st_size : -1;
}

int XRT_File::Resize(uint64_t size)
{
    const int error = ErrorOf(ftruncate(m_iDescriptor, static_cast<off_t>(size)));
    // The next `Write` goes to the new end: after 100 bytes and `Resize(40)` it starts at 40.
    m_uWritten = error ? m_uWritten : size;
    return error;
}

int XRT_File::Reserve(uint64_t size)
{
    // Not posix_fallocate, which writes every block where the file system cannot reserve them: that takes long, and
    // promises nothing where blocks are copied on write.
    int result = 0;
    do
    {
        // Mode 0 also lengthens a shorter file to `size`. `m_uWritten` stays, so `Write` fills the
        // reserved room.
        result = fallocate(m_iDescriptor, 0, 0, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    const int error = ErrorOf(result);
    // Both errors mean that reserving is not to be had, so callers need to know just one.
    return error == ENOSYS ? EOPNOTSUPP : error;
}

bool XRT_File::HasName() const
{
    struct stat status = {};
    // The count of names falls to 0 when the last one is deleted, though the open file can still
    // be used.
    return fstat(m_iDescriptor, &status) == 0 && status.st_nlink > 0;
}

int XRT_File::Sync()
{
    // Waits for the contents and the size, but not for details such as the time of change.
    return ErrorOf(fdatasync(m_iDescriptor));
}

std::optional<std::string> XRT_ReadFile(const std::string& path)
{
    // Read to the end and not by size: the files of /proc and /sys have none.
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
    {
        return std::nullopt;
    }
    std::string text;
    char block[4096];
    while (const size_t count = std::fread(block, 1, sizeof block, file))
    {
        text.append(block, count);
    }
    // `fread` gives 0 at the end and on an error alike, so the stream is asked which it was,
    // before it is closed. Text read before an error is not handed out.
    const bool failed = std::ferror(file);
    std::fclose(file);
    return failed ? std::nullopt : std::optional(std::move(text));
}

bool XRT_FileExists(const std::string& path)
{
    // Follows links, so one whose target is gone counts as missing.
    return access(path.c_str(), F_OK) == 0;
}

int XRT_DeleteFile(const std::string& path)
{
    return ErrorOf(unlink(path.c_str()));
}

int XRT_RenameFile(const std::string& from, const std::string& to)
{
    // Replaces an existing `to` in one step. Both paths must be on the same file system.
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
}

int XRT_CreateFolders(const std::string& path)
{
    std::error_code error;
    // Folders that exist already are no error.
    std::filesystem::create_directories(path, error);
    return error.value();
}

std::string XRT_GetTempFolder()
{
    return XRT_GetEnv("TMPDIR").value_or("/tmp");
}
