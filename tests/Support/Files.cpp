/*
 * Reads, writes and lists files for the tests, and keeps temporary folders that vanish with their
 * object. The byte versions go through the text versions, so both treat failures alike: reading a
 * missing file gives nothing, while a failed write throws.
 */
#include "Support/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Test
{

Bytes ReadFile(const std::string& path)
{
    const std::string content = ReadText(path);
    return {content.begin(), content.end()};
}

std::string ReadText(const std::string& path)
{
    std::ostringstream content;
    // If the file did not open, nothing is inserted and the text stays empty.
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(content).str();
}

void WriteFile(const std::string& path, std::span<const uint8_t> content)
{
    WriteText(path, {reinterpret_cast<const char*>(content.data()), content.size()});
}

void WriteText(const std::string& path, std::string_view content)
{
    // Without the flush, a full disk could show up only when the stream closes, after the check,
    // and go unnoticed.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
    {
        throw std::runtime_error("Cannot write " + path);
    }
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code missing;
    // With the error code, a missing folder gives an empty list in place of an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing))
    {
        if (!entry.is_directory(missing))
        {
            paths.push_back(entry.path());
        }
    }
    std::ranges::sort(paths);
    return paths;
}

CTempFolder::CTempFolder() : m_strPath(std::filesystem::temp_directory_path() / "quorvid-test-XXXXXX")
{
    // Replaces the six X in place, so afterwards the member holds the real name.
    if (mkdtemp(m_strPath.data()) == nullptr)
    {
        throw std::runtime_error("Cannot create " + m_strPath);
    }
}

CTempFolder::~CTempFolder()
{
    std::error_code ignored;
    // A destructor must not throw, hence the form that reports through an error code.
    std::filesystem::remove_all(m_strPath, ignored);
}

std::string CTempFolder::PathOf(std::string_view name) const
{
    return m_strPath + '/' + std::string(name);
}

} // namespace Test
