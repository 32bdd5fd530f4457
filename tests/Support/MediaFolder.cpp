#include "Support/MediaFolder.h"

#include <filesystem>

namespace Test
{

CMediaFolder::CMediaFolder() : m_variable("QV_MEDIA_DIR", m_folder.Path()) {}

std::string CMediaFolder::AddCamera(int number, const ClipRecipe& recipe)
{
    const std::string name = std::to_string(number);
    for (const std::string& file : FilesIn(Path()))
    {
        if (std::filesystem::path(file).stem() == name)
        {
            std::filesystem::remove(file);
        }
    }
    const std::filesystem::path clip = ClipPath(recipe);
    const std::string path = PathOf(name + clip.extension().string());
    std::filesystem::create_symlink(clip, path);
    return path;
}

void CMediaFolder::SetZone(const std::string& zone)
{
    m_strZoneLine = "zone = " + zone + '\n';
    WriteSettings();
}

void CMediaFolder::AddAccount(const std::string& user, const std::string& password)
{
    m_strAccountLines += user + " = " + password + '\n';
    WriteSettings();
}

void CMediaFolder::WriteSettings() const
{
    WriteText(PathOf("sources.ini"), m_strZoneLine + "[accounts]\n" + m_strAccountLines);
}

} // namespace Test
