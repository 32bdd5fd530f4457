#pragma once

#include <string>

/// What the plug-in knows of itself.
namespace Base
{

/// The plug-in's folder, without a final "/".
const std::string& GetLibraryPath();

/// The project's version, such as "1.0.0". The decode layer is part of the plug-in, and has the same.
const char* GetVersionInfo();

/// A text of "zh_CN/language.cfg" beside the plug-in; empty when the file or the key is missing.
std::string GetLanguageText(const char* section, const char* key);

} // namespace Base
