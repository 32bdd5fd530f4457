#pragma once

#include "InstantReplay/Types.h"

namespace InstantReplay
{

/// The names that a clip's files, or a download, may take: a folder, name parts, and a tick count that tells them
/// apart.
class CFileNames
{
public:
    explicit CFileNames(const ClipsParam& request);
    explicit CFileNames(const DownLoadFileParam& request);

    /// With a closing slash.
    const std::string& Folder() const { return m_strFolder; }
    /// A path with the present tick count, or with a higher one than the last if that has been used.
    std::string NextPath();

private:
    void AddPart(const std::string& part);

    std::string m_strFolder;
    std::string m_strParts;
    int64_t m_tLastTick = 0;
};

} // namespace InstantReplay
