/*
 * Keeps a ring of bytes in an unlinked temporary file and copies blocks in and out by offset. Init
 * picks a path, creates the file and reserves its full size, and only then records the ring's
 * size. Both copy methods share one routine that checks the range and splits a block at the ring's
 * end, so they differ only in the file call they pass in. UnInit closes the file and sets the size
 * back to 0.
 */
#include "BufferPool/FileBufPool.h"

#include "Base/StringUtil.h"
#include "Runtime/Process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace BufferPool
{
namespace
{

std::string NewFilePath(const std::string& folder, const char* name)
{
    static std::atomic<unsigned> s_uCount = 0; // Counted without a lock.
    // The process id keeps two processes in one folder apart, and the counter keeps apart the
    // rings of one process.
    return Base::Format("%s/%s(%d-%u).tmp", CFileBufPool::ChooseFolder(folder).c_str(), name, XRT_GetProcessId(),
                        ++s_uCount);
}

} // namespace

std::string CFileBufPool::ChooseFolder(const std::string& wanted)
{
    // An empty name is never passed to the folder call.
    return !wanted.empty() && XRT_CreateFolders(wanted) == 0 ? wanted : XRT_GetTempFolder();
}

CFileBufPool::InitResult CFileBufPool::Init(uint32_t size, const std::string& folder, const char* name)
{
    LOG_INFO(m_stLogInfo, "[iInitSpace:%u, strFile:%s] Fun_Init start.", size, folder.c_str());
    // A second Init leaves the open ring and its size as they were.
    if (m_file.IsOpen())
    {
        LOG_INFO(m_stLogInfo, "[iInitSpace:%u, strFile:%s] CFileBufPool::Init is failed.", size, folder.c_str());
        return InitResult::AlreadyOpen;
    }

    const std::string path = NewFilePath(folder, name);
    if (const int error = CreateRing(path, size))
    {
        LOG_WARN(m_stLogInfo, "[iSize:%u, szName:%s, dwError=%d] CFileBufPool::Init is failed.", size, path.c_str(),
                 error);
        static_cast<void>(m_file.Close()); // It has no name, or it is the error.
        return InitResult::Failed;
    }
    // Set only on success. While it is 0, every offset is out of range, so a copy returns EINVAL
    // without touching the file.
    m_uRingSize = size;
    return InitResult::Done;
}

/// A ring takes all of its room at once. One that cannot have it is none: its writes would fail one by one, long after
/// the start, and lose what they were to keep.
int CFileBufPool::CreateRing(const std::string& path, uint32_t size)
{
    if (const int error = m_file.CreateUnlinked(path))
    {
        return error;
    }
    const int error = m_file.Reserve(size);
    if (error == EOPNOTSUPP)
    {
        LOG_INFO(m_stLogInfo, "[szName:%s] The file system reserves no room: a write may fail, and then ends the ring.",
                 path.c_str());
        return 0;
    }
    return error;
}

void CFileBufPool::UnInit()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] Fun_Fini start.", m_stLogInfo.Handle());
    static_cast<void>(m_file.Close()); // The ring has no name: nothing of it is left to lose.
    m_uRingSize = 0;
}

template <typename Byte, typename Copy>
int CFileBufPool::CopyAroundEnd(uint32_t offset, std::span<Byte> bytes, Copy copy) const
{
    // A block longer than the ring would overwrite its own beginning.
    if (offset >= m_uRingSize || bytes.size() > m_uRingSize)
    {
        return EINVAL;
    }
    // In a ring of 100 bytes, a block of 30 at offset 90 is split into 10 bytes at 90 and 20 at 0.
    const size_t beforeEnd = std::min<size_t>(bytes.size(), m_uRingSize - offset);
    const int error = copy(offset, bytes.first(beforeEnd));
    // An error in the first piece skips the second, so a failed copy may have moved part of the
    // block.
    return error != 0 || beforeEnd == bytes.size() ? error : copy(0, bytes.subspan(beforeEnd));
}

int CFileBufPool::Fun_InputBlock(uint32_t offset, std::span<const uint8_t> bytes)
{
    const int error = CopyAroundEnd(offset, bytes, [this](uint32_t at, std::span<const uint8_t> piece) {
        return m_file.WriteAt(at, piece.data(), piece.size());
    });
    if (error != 0)
    {
        LOG_WARN(m_stLogInfo, error, "[iDataLen:%zu, uOffset:%u] Fun_InputBlock failed.", bytes.size(), offset);
    }
    return error;
}

int CFileBufPool::Fun_OutputBlock(uint32_t offset, std::span<uint8_t> buffer) const
{
    const int error = CopyAroundEnd(offset, buffer, [this](uint32_t at, std::span<uint8_t> piece) {
        return m_file.ReadAt(at, piece.data(), piece.size());
    });
    if (error != 0)
    {
        LOG_WARN(m_stLogInfo, error, "[uOffset:%u,iLength:%zu] Fun_OutputBlock failed.", offset, buffer.size());
    }
    return error;
}

void CFileBufPool::SetLinkInfo(int handle, const std::string& linkInfo)
{
    m_stLogInfo.SetHandle(handle);
    m_stLogInfo.SetPrefix(linkInfo);
}

} // namespace BufferPool
