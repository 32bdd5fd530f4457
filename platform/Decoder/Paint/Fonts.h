#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace FRAMIX
{

/// The host's font and the system fonts that stand in for it. Not thread-safe.
class CFonts
{
public:
    explicit CFonts(const std::string& hostFontPath);

    /// The first font that has the character, else the first of all. Null on a system without any font.
    FT_Face For(char32_t character);

private:
    struct Deleter
    {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };

    using FacePtr = std::unique_ptr<FT_FaceRec_, Deleter>;

    FacePtr Open(const std::string& path, int index) const;
    FT_Face FindOpen(char32_t character) const;

    std::unique_ptr<FT_LibraryRec_, Deleter> m_pLibrary;
    std::vector<FacePtr> m_vFaces;
    std::shared_ptr<FcConfig> m_pSystemFonts;
    std::set<char32_t> m_setSought; ///< The characters for which the system has been asked.
};

} // namespace FRAMIX
