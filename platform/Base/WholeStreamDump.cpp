/*
 * Writes the stream that one player receives to files beside the log while the setting for it is
 * on. A head block is only kept in memory; a data block that finds no open file begins one with
 * the kept head, and further blocks are appended until a close or an error. Each object is
 * registered in a process-wide set for as long as it lives, so that all dumps can be closed at
 * once.
 */
#include "Base/VpConfig.h"

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Runtime/Clock.h"
#include "Runtime/Mutex.h"
#include "Runtime/Process.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <set>

namespace
{

constexpr int kHeadBlock = 1;
constexpr int kDataBlock = 2;
constexpr int kOtherDataBlock = 3;

struct Dumps
{
    CMutex mutex{ELockRank::WholeStreamDumps}; ///< Taken before a dump's own lock.
    // The set owns nothing. A destructor needs the mutex to take its object out, so a walk under
    // that mutex meets no destroyed object.
    std::set<CVpConfig*> all QV_GUARDED_BY(mutex);
};

Dumps& TheDumps()
{
    return Base::singleton<Dumps>::instance();
}

std::string NewPath(const std::string& name)
{
    static std::atomic<unsigned> count; // Counted without a lock.
    // The count tells apart files that one process begins within the same tick of the clock.
    return Base::Format("%s/%s_%" PRId64 "_%d_%u.mp4", Base::LogFolder().c_str(), name.c_str(), XRT_TimeNow(),
                        XRT_GetProcessId(), ++count);
}

} // namespace

CVpConfig::CVpConfig()
{
    Dumps& dumps = TheDumps();
    CScopedLock lock(dumps.mutex);
    dumps.all.insert(this);
}

CVpConfig::~CVpConfig()
{
    Dumps& dumps = TheDumps();
    CScopedLock lock(dumps.mutex);
    dumps.all.erase(this);
}

bool CVpConfig::GetMp4FileName(const std::string& logPrefix)
{
    if (m_iIsWriteWholeStream == 0)
    {
        return false;
    }
    CScopedLock lock(m_mtxDump);
    m_strName = logPrefix;
    // Keeps the prefix a single file name: "cam/1:a" becomes "cam_1_a". A file that is already
    // open keeps its name.
    std::ranges::replace_if(
        m_strName, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return true;
}

void CVpConfig::WriteMp4File(int dataType, const void* data, size_t size)
{
    const bool isHead = dataType == kHeadBlock;
    const bool isData = dataType == kDataBlock || dataType == kOtherDataBlock;
    if (m_iIsWriteWholeStream == 0 || !data || size == 0 || !(isHead || isData))
    {
        return;
    }
    CScopedLock lock(m_mtxDump);
    if (isHead)
    {
        // The head outlives a close, so each later file begins with it again. One that comes while
        // a file is open is used from the next file on.
        m_strHead.assign(static_cast<const char*>(data), size);
        return;
    }
    if (!m_file.IsOpen() && !m_bFailed)
    {
        BeginFile();
    }
    Append(data, size);
}

const XRT_File* CVpConfig::GetFileHandle() const
{
    CScopedLock lock(m_mtxDump);
    return m_file.IsOpen() ? &m_file : nullptr;
}

int CVpConfig::CloseMp4File()
{
    CScopedLock lock(m_mtxDump);
    m_bFailed = false;
    return m_file.Close();
}

void CVpConfig::CloseAllMp4File()
{
    Dumps& dumps = TheDumps();
    CScopedLock lock(dumps.mutex);
    for (CVpConfig* dump : dumps.all)
    {
        // What cannot be closed is lost for good; the next write begins a new file all the same.
        static_cast<void>(dump->CloseMp4File());
    }
}

void CVpConfig::BeginFile()
{
    static_cast<void>(XRT_CreateFolders(Base::LogFolder())); // A missing folder fails the create, which is logged.
    const std::string path = NewPath(m_strName);
    if (const int error = m_file.CreateNew(path, XRT_File::Access::Owner))
    {
        LOG_WARN("[path=%s, error=%d] The stream dump cannot be created.", path.c_str(), error);
        m_bFailed = true;
    }
    // Does nothing after a failed create, because Append looks at the flag first.
    Append(m_strHead.data(), m_strHead.size());
}

void CVpConfig::Append(const void* data, size_t size)
{
    // After a failure the write is skipped and counts as no error, so one failure gives one line
    // in the log and not one per block.
    if (const int error = m_bFailed ? 0 : m_file.Write(data, size))
    {
        LOG_WARN("[error=%d] The stream dump cannot be written, and ends here.", error);
        m_bFailed = true;
    }
}
