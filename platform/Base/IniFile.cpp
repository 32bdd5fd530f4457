#include "Base/IniFile.h"

#include "Base/StringUtil.h"
#include "Runtime/File.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

struct CIniFile::Document : CSimpleIniA
{};

CIniFile::CIniFile() : m_pDocument(std::make_unique<Document>()) {}

CIniFile::~CIniFile() = default;

CIniFile::Result CIniFile::LoadFile(const char* path)
{
    if (!path)
    {
        return kBadArgument;
    }
    const std::optional<std::string> text = XRT_ReadFile(path);
    return text ? LoadText(*text) : kNotLoaded;
}

CIniFile::Result CIniFile::LoadText(const std::string& text)
{
    return m_pDocument->LoadData(text) == SI_OK ? kSuccess : kNotLoaded;
}

CIniFile::Result CIniFile::GetIntValue(const std::string& key, int* out) const
{
    if (key.empty() || !out)
    {
        return kBadArgument;
    }
    const std::optional<std::string> text = GetText("", key.c_str());
    if (!text)
    {
        return kNoSuchKey;
    }
    *out = Base::StringUtil::LeadingInt(*text);
    return kSuccess;
}

std::optional<std::string> CIniFile::GetText(const char* section, const char* key) const
{
    const char* value = m_pDocument->GetValue(section, key);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::vector<std::pair<std::string, std::string>> CIniFile::GetSection(const char* section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    if (const auto* keys = m_pDocument->GetSection(section))
    {
        for (const auto& [key, value] : *keys)
        {
            entries.emplace_back(key.pItem, value);
        }
    }
    return entries;
}
