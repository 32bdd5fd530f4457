#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A file of name-and-value lines. Names are not case-sensitive.
class CIniFile
{
public:
    enum Result
    {
        kSuccess = 0,
        kBadArgument = 1,
        kNotLoaded = 2,
        kNoSuchKey = 3,
    };

    CIniFile();
    ~CIniFile();

    [[nodiscard]] Result LoadFile(const char* path);
    [[nodiscard]] Result LoadText(const std::string& text);

    /// Reads a key that stands before the first section. A value without leading digits is 0.
    [[nodiscard]] Result GetIntValue(const std::string& key, int* out) const;
    std::optional<std::string> GetText(const char* section, const char* key) const;
    /// The names and values of a section.
    std::vector<std::pair<std::string, std::string>> GetSection(const char* section) const;

private:
    struct Document;
    std::unique_ptr<Document> m_pDocument;
};
