#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Test
{

using Bytes = std::vector<uint8_t>;

/// The file's content; empty if there is no such file.
Bytes ReadFile(const std::string& path);
std::string ReadText(const std::string& path);

/// Creates or replaces the file. Throws if it cannot.
void WriteFile(const std::string& path, std::span<const uint8_t> content);
void WriteText(const std::string& path, std::string_view content);

bool FileExists(const std::string& path);

/// The paths of the files in and below `folder`, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

/// A new, empty folder, which is removed with all that it holds.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    /// Without a closing slash.
    const std::string& Path() const { return m_strPath; }
    std::string PathOf(std::string_view name) const;

private:
    std::string m_strPath;
};

} // namespace Test
