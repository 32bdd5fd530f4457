#pragma once

#include "Decoder/Paint/Mask.h"

#include <memory>
#include <string>
#include <string_view>

namespace FRAMIX
{

class CFonts;

struct TextStyle
{
    int width = 0; ///< Of the em square, in pixels.
    int height = 0;
    double angle = 0; ///< In degrees, anticlockwise.
};

/// Turns text into pixels. It takes nothing until it is first used. Not thread-safe.
class CTextPainter
{
public:
    CTextPainter();
    ~CTextPainter();

    /// A character that this font lacks, or every one if it cannot be read, comes from a system font.
    void SetFontPath(const std::string& path);
    const std::string& FontPath() const { return m_strFontPath; }

    /// A UTF-8 text, which may have several lines, turned about its top left corner. That corner is also the point
    /// at which the mask is put down. What would lie further from it than any picture reaches is left out.
    Mask Paint(std::string_view text, const TextStyle& style);

    /// The pixels that a line takes along its own direction.
    int Measure(std::string_view line, const TextStyle& style);

private:
    CFonts& Fonts();

    std::string m_strFontPath;
    std::unique_ptr<CFonts> m_pFonts;
};

} // namespace FRAMIX
