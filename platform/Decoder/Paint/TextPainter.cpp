/*
 * Lays text out character by character and has FreeType render each glyph, already turned and
 * placed, into a mask of its own; the masks are then joined into one. The pen moves along the
 * text's own axes, and only Load turns its place into FreeType's. The fonts are opened at first
 * use and dropped when the path changes.
 */
#include "Decoder/Paint/TextPainter.h"

#include "Base/StringUtil.h"
#include "Decoder/Numbers.h"
#include "Decoder/Paint/Fonts.h"

#include <algorithm>
#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr double kSubpixels = 64;      // FreeType's places,
constexpr double kMatrixOne = 0x10000; // and the entries of its matrices.
constexpr double kBaseline = 0.9;      // Below a line's top, in ems.
constexpr double kLineStep = 1.2;
constexpr int kLargestEm = 512;
constexpr double kLongestReach = 4096;

/// A place along the text's own axes.
struct Pen
{
    double x = 0;
    double y = 0;
};

std::u32string Characters(std::string_view text)
{
    // Text that cannot be converted becomes empty, so nothing is painted for it. The bytes are
    // copied as they are, which relies on a little-endian machine.
    const std::string bytes =
        Base::StringUtil::Convert(Base::StringUtil::Local2UTF8(text), "UTF-8", "UTF-32LE").value_or("");
    std::u32string characters(bytes.size() / sizeof(char32_t), 0);
    std::memcpy(characters.data(), bytes.data(), characters.size() * sizeof(char32_t));
    return characters;
}

// A default style, 0 by 0, becomes 1 by 1.
TextStyle Limited(TextStyle style)
{
    style.width = std::clamp(style.width, 1, kLargestEm);
    style.height = std::clamp(style.height, 1, kLargestEm);
    return style;
}

/// Loads a character, turned and moved to `pen`. Null when that fails.
FT_GlyphSlot Load(CFonts& fonts, char32_t character, const TextStyle& style, Pen pen, FT_Int32 flags)
{
    FT_Face face = fonts.For(character);
    if (!face || FT_Set_Pixel_Sizes(face, style.width, style.height) != 0)
    {
        return nullptr;
    }
    const double cosine = std::cos(Radians(style.angle));
    const double sine = std::sin(Radians(style.angle));
    FT_Matrix turn = {std::lround(cosine * kMatrixOne), std::lround(-sine * kMatrixOne), std::lround(sine * kMatrixOne),
                      std::lround(cosine * kMatrixOne)};
    // The pen's y points down, hence the signs. At 90 degrees a pen at (10, 0) moves the glyph 10
    // up, and one at (0, 20) moves it 20 to the right.
    FT_Vector move = {std::lround((pen.x * cosine + pen.y * sine) * kSubpixels),
                      std::lround((pen.x * sine - pen.y * cosine) * kSubpixels)}; // FreeType's y points up.
    FT_Set_Transform(face, &turn, &move);
    // The transform must be set first, since it is applied during loading. The slot belongs to the
    // face and is overwritten by its next load, so callers use it at once. Embedded bitmaps are
    // refused because they cannot be turned.
    return FT_Load_Char(face, character, flags | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 ? face->glyph : nullptr;
}

double AdvanceOf(FT_GlyphSlot glyph)
{
    // Taken from the metrics, which the transform leaves alone, and not from the slot's own
    // advance, which is turned with the text. A value of 640 is 10 pixels.
    return static_cast<double>(glyph->metrics.horiAdvance) / kSubpixels;
}

Mask MaskOf(FT_GlyphSlot glyph)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    // FreeType measures the bitmap's top upwards from the origin, the mask downwards.
    Mask mask = {glyph->bitmap_left, -glyph->bitmap_top, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    for (int row = 0; row < mask.height; ++row)
    {
        // Copied row by row, since the pitch may be larger than the width.
        const uint8_t* pixels = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        mask.coverage.insert(mask.coverage.end(), pixels, pixels + mask.width);
    }
    return mask;
}

} // namespace

CTextPainter::CTextPainter() = default;

// Defined here, where CFonts is a complete type, because the unique_ptr has to delete it.
CTextPainter::~CTextPainter() = default;

void CTextPainter::SetFontPath(const std::string& path)
{
    m_strFontPath = path;
    m_pFonts.reset();
}

Mask CTextPainter::Paint(std::string_view text, const TextStyle& style)
{
    const TextStyle limited = Limited(style);
    std::vector<Mask> glyphs;
    // An em of 20 puts the first baseline at 18 and the second at 42.
    Pen pen = {0, kBaseline * limited.height};
    for (const char32_t character : Characters(text))
    {
        if (character == U'\n')
        {
            pen = {0, pen.y + kLineStep * limited.height};
        }
        else if (character >= U' ' && pen.x < kLongestReach && pen.y < kLongestReach)
        {
            if (FT_GlyphSlot glyph = Load(Fonts(), character, limited, pen, FT_LOAD_RENDER))
            {
                glyphs.push_back(MaskOf(glyph));
                pen.x += AdvanceOf(glyph);
            }
        }
    }
    return Mask::Join(glyphs);
}

int CTextPainter::Measure(std::string_view line, const TextStyle& style)
{
    double length = 0;
    for (const char32_t character : Characters(line))
    {
        if (FT_GlyphSlot glyph = Load(Fonts(), character, Limited(style), {}, FT_LOAD_DEFAULT))
        {
            length += AdvanceOf(glyph);
        }
    }
    // Rounded down, and capped at the same limit as in Paint.
    return static_cast<int>(std::min(length, kLongestReach));
}

CFonts& CTextPainter::Fonts()
{
    if (!m_pFonts)
    {
        m_pFonts = std::make_unique<CFonts>(m_strFontPath);
    }
    return *m_pFonts;
}

} // namespace FRAMIX
