#include "Decoder/Lens/Remapper.h"

#include "Decoder/Numbers.h"

#include <algorithm>
#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr int kWeightBits = 8;
constexpr int kWholeWeight = 1 << kWeightBits;

/// The two pixels of a row or column between which a place lies.
struct Neighbours
{
    uint16_t first;
    uint16_t second;
    uint8_t secondWeight;
};

Neighbours Around(float fraction, int length, bool wraps)
{
    // Pixels have their middles at half steps.
    const int place = static_cast<int>(std::lround((static_cast<double>(fraction) * length - 0.5) * kWholeWeight));
    const int first = place >> kWeightBits;
    const auto within = [&](int pixel) {
        return static_cast<uint16_t>(wraps ? (pixel + length) % length : std::clamp(pixel, 0, length - 1));
    };
    return {within(first), within(first + 1), static_cast<uint8_t>(place & (kWholeWeight - 1))};
}

int Between(int first, int second, int secondWeight)
{
    return first * (kWholeWeight - secondWeight) + second * secondWeight;
}

} // namespace

void CRemapper::SetMapping(Mapping mapping)
{
    m_mapping = std::move(mapping);
    m_viewSize = {};
}

Picture CRemapper::Remap(const Picture& source, Size size)
{
    const Picture view = AllocatePicture(size.width, size.height, source);
    if (const Size sourceSize = {source.width, source.height}; sourceSize != m_sourceSize || size != m_viewSize)
    {
        m_vLuma = BuildTable(source, view, Picture::kY);
        m_vChroma = BuildTable(source, view, Picture::kU);
        m_sourceSize = sourceSize;
        m_viewSize = size;
    }
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        Sample(plane == Picture::kY ? m_vLuma : m_vChroma, source, view, plane);
    }
    return view;
}

CRemapper::Table CRemapper::BuildTable(const Picture& source, const Picture& view, int plane) const
{
    const int width = view.PlaneWidth(plane);
    const int height = view.PlaneHeight(plane);
    Table table(static_cast<size_t>(width) * height);
    auto tap = table.begin();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x, ++tap)
        {
            const std::optional<Point> from = m_mapping(MakePoint((x + 0.5) / width, (y + 0.5) / height));
            if (from && IsWithin(from->x, 0, 1) && IsWithin(from->y, 0, 1))
            {
                const Neighbours columns = Around(from->x, source.PlaneWidth(plane), m_edges == Edges::Joined);
                const Neighbours rows = Around(from->y, source.PlaneHeight(plane), false);
                *tap = {columns.first,        columns.second,    rows.first, rows.second,
                        columns.secondWeight, rows.secondWeight, true};
            }
        }
    }
    return table;
}

void CRemapper::Sample(const Table& table, const Picture& source, const Picture& view, int plane)
{
    constexpr int kShift = 2 * kWeightBits;
    const uint8_t black = source.Black(plane);
    const uint8_t* pixels = source.planes[plane];
    const ptrdiff_t stride = source.strides[plane];
    std::ranges::transform(table, view.planes[plane], [=](const Tap& tap) {
        if (!tap.inside)
        {
            return black;
        }
        const uint8_t* top = pixels + tap.top * stride;
        const uint8_t* bottom = pixels + tap.bottom * stride;
        const int sum = Between(Between(top[tap.left], top[tap.right], tap.rightWeight),
                                Between(bottom[tap.left], bottom[tap.right], tap.rightWeight), tap.bottomWeight);
        return static_cast<uint8_t>((sum + (1 << (kShift - 1))) >> kShift);
    });
}

} // namespace FRAMIX
