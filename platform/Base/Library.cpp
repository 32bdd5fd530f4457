#include "Base/Library.h"

#include "Base/IniFile.h"
#include "Base/StringUtil.h"
#include "Runtime/Module.h"

namespace Base
{

const std::string& GetLibraryPath()
{
    return XRT_GetOwnModuleFolder();
}

const char* GetVersionInfo()
{
    return QUORVID_VERSION;
}

std::string GetLanguageText(const char* section, const char* key)
{
    constexpr size_t kLongestText = 255;
    CIniFile texts;
    // Without the file every text is missing, and the lookup answers an empty one.
    static_cast<void>(texts.LoadFile((GetLibraryPath() + "/zh_CN/language.cfg").c_str()));
    return StringUtil::Local2UTF8(texts.GetText(section, key).value_or("").substr(0, kLongestText));
}

} // namespace Base
