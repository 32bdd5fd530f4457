#pragma once

#include "Conversion/Converter.h"
#include "Runtime/File.h"

#include <atomic>

namespace Conversion
{

/// Converts one file to another on a thread of its own. A target that does not become complete is removed.
class CFileJob
{
public:
    /// Throws Failure.
    CFileJob(Settings settings, const std::string& sourcePath, std::string targetPath);

    /// Breaks off a conversion that still runs.
    ~CFileJob();

    /// KASMO_OK, or why it has failed.
    [[nodiscard]] int32_t Result() const { return m_iResult; }
    uint32_t Percent() const { return m_uPercent; }

private:
    void Run();
    void Convert();
    Container::Bytes ReadBlock(uint64_t offset) const;

    const Settings m_settings;
    const std::string m_strTargetPath;
    XRT_File m_source;
    XRT_File m_target;

    // Set by the job's thread or its owner, and read by the other, without a lock.
    std::atomic<bool> m_bBrokenOff = false;
    std::atomic<int32_t> m_iResult = KASMO_OK;
    std::atomic<uint32_t> m_uPercent = 0;
    XRT_Thread m_thread;
};

} // namespace Conversion
