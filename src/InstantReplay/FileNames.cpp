/*
 * Builds file paths from a folder, optional name parts and a tick count. The constructors fix the
 * first two, and NextPath adds a new tick at each call.
 */
#include "InstantReplay/FileNames.h"

#include "Runtime/Clock.h"

#include <algorithm>

namespace InstantReplay
{
namespace
{

/// Of a tag such as 20240102153000, that is the day.
constexpr size_t kSubFolderLength = 8;

std::string WithClosingSlash(const std::string& folder)
{
    return folder.ends_with('/') ? folder : folder + '/';
}

std::string TagText(int64_t tagNumber)
{
    return tagNumber == kNoTagNumber ? "" : std::to_string(tagNumber);
}

} // namespace

// Folder "/clips" and tag 20240102153000 give "/clips/20240102/"; without a tag the outer call
// adds no second slash.
CFileNames::CFileNames(const ClipsParam& request)
    : m_strFolder(WithClosingSlash(WithClosingSlash(request.strSystemCfgPath) +
                                   TagText(request.llTagNumber).substr(0, kSubFolderLength)))
{
    AddPart(request.strAreaName);
    AddPart(request.strCameraName);
}

CFileNames::CFileNames(const DownLoadFileParam& request) : m_strFolder(WithClosingSlash(request.strSystemCfgPath))
{
    AddPart(request.strAreaName);
    AddPart(request.strDownLoadCond);
    AddPart(TagText(request.llTagNumber));
}

std::string CFileNames::NextPath()
{
    // Two calls within tick 5000 give 5000 and 5001, so one object never repeats a path.
    m_tLastTick = std::max(XRT_GetTimeTick64(), m_tLastTick + 1);
    return m_strFolder + m_strParts + std::to_string(m_tLastTick) + ".mp4";
}

void CFileNames::AddPart(const std::string& part)
{
    if (!part.empty())
    {
        m_strParts += part + '_';
    }
}

} // namespace InstantReplay
