/*
 * Draws the watermark that comes with a picture into a copy of that picture. The watermark is read
 * and laid out once as a mask of the picture's size, along with an ink, and both are kept until
 * the watermark, the font or the size changes. Each picture then has the ink converted to its own
 * colour format and mixed into its planes in proportion to the mask. A watermark is either a set
 * of separate lines or a tile of lines repeated over the whole picture.
 */
#include "Decoder/Overlay/WatermarkEffect.h"

#include "Base/StringUtil.h"
#include "Container/Watermark.h"
#include "Decoder/Numbers.h"
#include "Decoder/Paint/TextPainter.h"

#include <algorithm>
#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr double kThousand = 1000;
constexpr int kHundredPercent = 100;
constexpr int kLinesOfDefaultFont = 20; ///< So many fit the picture when the watermark gives no font size.
constexpr int kLeastTileStep = 16;

/// A text may have been cut in the middle of its last character.
std::string ToUtf8(std::string_view text)
{
    // Drops bytes from the end until the rest converts. A bad byte further in therefore costs all
    // that follows it, and a text that does not convert at any length comes out empty.
    for (; !text.empty(); text.remove_suffix(1))
    {
        if (std::optional<std::string> converted = Base::StringUtil::Convert(text, "GB18030", "UTF-8"))
        {
            return *converted;
        }
    }
    // Also the result for an empty text.
    return {};
}

/// Lays a watermark out on a picture, which need not have the size that the watermark was made for.
class CLayout
{
public:
    // Keeps references to the watermark and the painter, so both must outlive the layout.
    CLayout(const Container::Watermark& watermark, Size size, CTextPainter& text)
        : m_watermark(watermark), m_size(size), m_text(text)
    {
        const int height = Scaled(watermark.fontHeight, watermark.pictureHeight, size.height);
        const int width = Scaled(watermark.fontWidth, watermark.pictureWidth, size.width);
        // Without a usable font height, a picture of 720 rows gets letters of 720 / 20 = 36.
        // Without a width, letters are as wide as they are high. Neither may exceed the picture.
        m_style.height = std::min(height > 0 ? height : size.height / kLinesOfDefaultFont, size.height);
        m_style.width = std::min(width > 0 ? width : m_style.height, size.width);
        m_style.angle = watermark.angle;
    }

    Mask Draw() const
    {
        Mask mask = Mask::Blank(0, 0, m_size.width, m_size.height);
        std::vector<Container::WatermarkText> lines;
        // Positions are thousandths of the picture. Limiting them to one picture's size either way
        // also drops NaN, so the conversions to int in X and Y stay defined.
        std::ranges::copy_if(m_watermark.texts, std::back_inserter(lines), [](const Container::WatermarkText& line) {
            return IsWithin(line.x, -kThousand, kThousand) && IsWithin(line.y, -kThousand, kThousand);
        });
        // DrawTiles takes the minimum over the lines, which is undefined for none.
        if (m_watermark.style == Container::WatermarkStyle::Tiled && !lines.empty())
        {
            DrawTiles(mask, lines);
            return mask;
        }
        for (const Container::WatermarkText& line : lines)
        {
            mask.Add(m_text.Paint(ToUtf8(line.text), m_style), X(line), Y(line));
        }
        return mask;
    }

private:
    struct Offset
    {
        int x = 0;
        int y = 0;
    };

    // A font height of 32 made for 1080 rows becomes 16 on 540. A size of 0 in the watermark means
    // that the length is taken as it is. The leading 1.0 makes the sum floating, where a negative
    // length times an unsigned size would otherwise wrap.
    static int Scaled(int length, uint32_t madeFor, int actual)
    {
        return madeFor == 0 ? length : static_cast<int>(std::lround(1.0 * length * actual / madeFor));
    }

    // An x of 500 on a picture 1920 wide is column 960.
    int X(const Container::WatermarkText& line) const { return static_cast<int>(line.x * m_size.width / kThousand); }
    int Y(const Container::WatermarkText& line) const { return static_cast<int>(line.y * m_size.height / kThousand); }

    /// So far along the texts' own direction, and so far down from it.
    Offset Turned(int along, int down) const
    {
        // Rows count downwards, so a positive angle turns anticlockwise: at 90 degrees, 10 along
        // becomes (0, -10), which is straight up.
        const double cosine = std::cos(Radians(m_style.angle));
        const double sine = std::sin(Radians(m_style.angle));
        return {static_cast<int>(along * cosine + down * sine), static_cast<int>(down * cosine - along * sine)};
    }

    /// The lines make one tile, which is turned as a whole and repeated along its own axes.
    void DrawTiles(Mask& mask, const std::vector<Container::WatermarkText>& lines) const
    {
        // The least x and the least y may come from different lines. Together they are the corner
        // that the tile turns about.
        const Offset origin = {X(std::ranges::min(lines, {}, &Container::WatermarkText::x)),
                               Y(std::ranges::min(lines, {}, &Container::WatermarkText::y))};
        Size extent;
        Mask tile;
        for (const Container::WatermarkText& line : lines)
        {
            const std::string text = ToUtf8(line.text);
            // The extent is measured before turning, along the text's own axes, because the steps
            // between tiles run along those same axes.
            extent.width = std::max(extent.width, X(line) - origin.x + m_text.Measure(text, m_style));
            extent.height = std::max(extent.height, Y(line) - origin.y + m_style.height);
            const Offset offset = Turned(X(line) - origin.x, Y(line) - origin.y);
            Mask letters = m_text.Paint(text, m_style);
            // Shifts the letters from where the painter put them, keeping any offset it set
            // itself.
            letters.left += offset.x;
            letters.top += offset.y;
            tile = Mask::Join({std::move(tile), std::move(letters)});
        }

        const int columnGap = m_style.width + Scaled(m_watermark.columnSpace, m_watermark.pictureWidth, m_size.width);
        const int lineGap = m_style.height + Scaled(m_watermark.lineSpace, m_watermark.pictureHeight, m_size.height);
        // The spaces may be negative and outweigh the extent. The floor keeps the steps above 0,
        // without which the divisions and loops below would fail, and bounds the number of tiles.
        const Size step = {std::max(extent.width + columnGap, kLeastTileStep),
                           std::max(extent.height + lineGap, kLeastTileStep)};
        // No corner of the picture is further from the origin than this, so the tiles cover it at
        // any angle.
        const int reach = std::abs(origin.x) + std::abs(origin.y) + m_size.width + m_size.height;
        // Starts at a whole number of steps, so one tile falls exactly on the origin, and at least
        // one step early, since a tile extends onwards from its start. With a reach of 3000 and a
        // step of 700 it runs from -3500 to 2800.
        for (int down = -(reach / step.height + 1) * step.height; down < reach; down += step.height)
        {
            for (int along = -(reach / step.width + 1) * step.width; along < reach; along += step.width)
            {
                const Offset offset = Turned(along, down);
                mask.Add(tile, origin.x + offset.x, origin.y + offset.y);
            }
        }
    }

    const Container::Watermark& m_watermark;
    Size m_size;
    CTextPainter& m_text;
    TextStyle m_style;
};

// Transparency is in percent, and above 100 it counts as 100. The plain style takes white and
// ignores the watermark's own colour.
Ink InkOf(const Container::Watermark& watermark)
{
    const auto alpha =
        static_cast<uint8_t>(std::max(kHundredPercent - watermark.transparency, 0) * kOpaque / kHundredPercent);
    return watermark.style == Container::WatermarkStyle::Plain
               ? Ink{kOpaque, kOpaque, kOpaque, alpha}
               : Ink{watermark.red, watermark.green, watermark.blue, alpha};
}

/// The ink's value in each plane of the picture.
std::array<uint8_t, Picture::kPlaneCount> PlaneValues(Ink ink, const Picture& picture)
{
    // The shares of red and blue in luma under BT.709 and BT.601; green has the rest.
    const double redShare = picture.bt709 ? 0.2126 : 0.299;
    const double blueShare = picture.bt709 ? 0.0722 : 0.114;
    const double luma = redShare * ink.red + (1 - redShare - blueShare) * ink.green + blueShare * ink.blue;
    const double lumaScale = picture.fullRange ? 1 : 219.0 / 255;
    const double chromaScale = picture.fullRange ? 1 : 224.0 / 255;
    // The divisors bring chroma to 127.5 either way: pure blue under BT.601 is 225.93 / 1.772.
    // Grey inks add nothing. Chroma is cut and not rounded, since 127.5 on a neutral of 128 would
    // round to 256 and wrap to 0 in a byte.
    return {static_cast<uint8_t>(std::lround(picture.Black(Picture::kY) + luma * lumaScale)),
            static_cast<uint8_t>(picture.Black(Picture::kU) + (ink.blue - luma) / (2 - 2 * blueShare) * chromaScale),
            static_cast<uint8_t>(picture.Black(Picture::kV) + (ink.red - luma) / (2 - 2 * redShare) * chromaScale)};
}

/// What the mask covers of a chroma sample, which stands for four pixels.
unsigned ChromaCoverage(const Mask& mask, int column, int row)
{
    // With an odd width the last chroma column has one luma column under it: for width 5, column 2
    // covers pixel 4 and would reach for 5. The edge pixel is then counted twice, and likewise for
    // rows.
    const int right = std::min(2 * column + 1, mask.width - 1);
    const int below = std::min(2 * row + 1, mask.height - 1);
    return (mask.At(2 * column, 2 * row) + mask.At(right, 2 * row) + mask.At(2 * column, below) +
            mask.At(right, below)) /
           4;
}

} // namespace

Picture CWatermarkEffect::Apply(const Picture& picture)
{
    if (!picture.watermark)
    {
        return picture;
    }
    // The watermarks are compared by content, so a new picture carrying an equal one reuses the
    // mask. The null check has to come first, for the first use.
    if (!m_pWatermark || *m_pWatermark != *picture.watermark || m_strFontPath != m_text.FontPath() ||
        m_mask.width != picture.width || m_mask.height != picture.height)
    {
        LayOut(picture);
    }

    Picture marked = ClonePicture(picture);
    // Worked out for each picture, because its colour matrix or range may differ while the kept
    // layout still fits.
    const auto values = PlaneValues(m_ink, picture);
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        for (int row = 0; row < marked.PlaneHeight(plane); ++row)
        {
            uint8_t* pixels = marked.planes[plane] + static_cast<ptrdiff_t>(row) * marked.strides[plane];
            for (int column = 0, columns = marked.PlaneWidth(plane); column < columns; ++column)
            {
                if (const unsigned covered =
                        plane == Picture::kY ? m_mask.At(column, row) : ChromaCoverage(m_mask, column, row))
                {
                    // Coverage and ink alpha multiply, so the edge of a letter gets a share of the
                    // ink's opacity. Pixels without coverage keep their value.
                    pixels[column] = Mix(pixels[column], values[plane], covered * m_ink.alpha / kOpaque);
                }
            }
        }
    }
    return marked;
}

// An unreadable watermark is laid out as a default one and remembered like any other, so it is not
// read again for each picture. All that Apply compares must be stored here, or the layout would be
// redone each time.
void CWatermarkEffect::LayOut(const Picture& picture)
{
    const Container::Watermark watermark =
        Container::ReadWatermark(*picture.watermark).value_or(Container::Watermark{});
    m_mask = CLayout(watermark, {picture.width, picture.height}, m_text).Draw();
    m_ink = InkOf(watermark);
    m_pWatermark = picture.watermark;
    m_strFontPath = m_text.FontPath();
}

} // namespace FRAMIX
