/*
 * Finds a FreeType face for a character, trying the faces already open before asking Fontconfig
 * for a system font. A face found that way joins the open ones, so later characters can be served
 * without a search. The Fontconfig configuration is shared between CFonts objects through a
 * singleton and is freed when its last holder goes.
 */
#include "Decoder/Paint/Fonts.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{
namespace
{

template <typename T>
using FcPtr = std::unique_ptr<T, void (*)(T*)>;

struct FontFile
{
    std::string path;
    int index = 0;
};

/// The list of the system's fonts, shared by all who are using it. It is not Fontconfig's current configuration, which
/// belongs to the host.
class CFontList
{
public:
    std::shared_ptr<FcConfig> Share()
    {
        const CScopedLock lock(m_mtxList);
        std::shared_ptr<FcConfig> config = m_pConfig.lock();
        // Either it was never loaded or its last user has gone. A load that fails leaves the weak
        // pointer empty, so the next call tries again.
        if (!config)
        {
            config = FcPtr<FcConfig>(FcInitLoadConfigAndFonts(), FcConfigDestroy);
            m_pConfig = config;
        }
        return config;
    }

    /// The best plain font for a character. It need not have it.
    FontFile Find(FcConfig* config, char32_t character);

private:
    CMutex m_mtxList{ELockRank::Fonts}; ///< Also keeps the searches apart.
    std::weak_ptr<FcConfig> m_pConfig QV_GUARDED_BY(m_mtxList);
};

FontFile CFontList::Find(FcConfig* config, char32_t character)
{
    const CScopedLock lock(m_mtxList);
    const FcPtr<FcCharSet> characters(FcCharSetCreate(), FcCharSetDestroy);
    const FcPtr<FcPattern> wanted(FcPatternCreate(), FcPatternDestroy);
    if (!config || !characters || !wanted)
    {
        return {};
    }
    FcCharSetAddChar(characters.get(), character);
    FcPatternAddCharSet(wanted.get(), FC_CHARSET, characters.get());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    // Fontconfig expects both substitutions to be made on a pattern before it is matched.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result{};
    const FcPtr<FcPattern> match(FcFontMatch(config, wanted.get(), &result), FcPatternDestroy);
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
    {
        return {};
    }
    // The path belongs to `match`, so it is copied before that is destroyed. The index stays 0 if
    // the pattern has none.
    FontFile file = {reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
    return file;
}

} // namespace

CFonts::CFonts(const std::string& hostFontPath)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
    {
        m_pLibrary.reset(library);
    }
    if (FacePtr face = Open(hostFontPath, 0))
    {
        m_vFaces.push_back(std::move(face));
    }
}

FT_Face CFonts::For(char32_t character)
{
    if (FT_Face face = FindOpen(character))
    {
        return face;
    }
    // One search per character, whether it succeeds or not. Without this, every further use of a
    // character that no font has would search again.
    if (m_setSought.insert(character).second)
    {
        CFontList& list = Base::singleton<CFontList>::instance();
        m_pSystemFonts = list.Share();
        const FontFile file = list.Find(m_pSystemFonts.get(), character);
        FacePtr face = Open(file.path, file.index);
        // The best match may still lack the character, for which FreeType gives index 0, and is
        // then dropped. If no face is open yet it is kept all the same, so that there is a first
        // one to fall back on.
        if (face && (m_vFaces.empty() || FT_Get_Char_Index(face.get(), character) != 0))
        {
            return m_vFaces.emplace_back(std::move(face)).get();
        }
    }
    return m_vFaces.empty() ? nullptr : m_vFaces.front().get();
}

CFonts::FacePtr CFonts::Open(const std::string& path, int index) const
{
    FT_Face opened = nullptr;
    if (!m_pLibrary || path.empty() || FT_New_Face(m_pLibrary.get(), path.c_str(), index, &opened) != 0)
    {
        return nullptr;
    }
    // Owned before the test, so that a font with nothing but bitmaps is closed again.
    FacePtr face(opened);
    return FT_IS_SCALABLE(opened) ? std::move(face) : nullptr;
}

FT_Face CFonts::FindOpen(char32_t character) const
{
    for (const FacePtr& face : m_vFaces)
    {
        if (FT_Get_Char_Index(face.get(), character) != 0)
        {
            return face.get();
        }
    }
    return nullptr;
}

} // namespace FRAMIX
