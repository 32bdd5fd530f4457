#pragma once

#include "Support/Clip.h"
#include "Support/Files.h"
#include "Support/ThisProcess.h"

#include <string>

namespace Test
{

/// A folder of cameras, which the source SDKs serve for as long as the object lives: it sets QV_MEDIA_DIR.
class CMediaFolder
{
public:
    CMediaFolder();

    const std::string& Path() const { return m_folder.Path(); }
    std::string PathOf(std::string_view name) const { return m_folder.PathOf(name); }

    /// Adds the camera, or replaces it, and answers its file's path.
    std::string AddCamera(int number, const ClipRecipe& recipe = {});

    /// The cameras' zone, such as "+08:00".
    void SetZone(const std::string& zone);

    /// From the first account on, logins are checked.
    void AddAccount(const std::string& user, const std::string& password);

private:
    void WriteSettings() const;

    CTempFolder m_folder;
    CScopedVariable m_variable;
    std::string m_strZoneLine;
    std::string m_strAccountLines;
};

} // namespace Test
