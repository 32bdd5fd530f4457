/*
 * Warps pictures by a mapping that tells, for a place of the view, which place of the source it
 * shows. The answers are turned into tables of source pixels and weights, one for luma and one
 * shared by both chroma planes, so that further pictures of the same size need only blending. The
 * tables are rebuilt when a size changes or a new mapping is set. Nothing here locks, so callers
 * must keep their calls on one object apart.
 */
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

/// Finds where the pixels of one row of a view come from. A mapping is costly but smooth, so it is asked only often
/// enough for the straight lines between its answers to be good to a part of a pixel.
class CRowTracer
{
public:
    CRowTracer(const CRemapper::Mapping& mapping, Size source, Size view)
        : m_mapping(mapping), m_source(source), m_view(view), m_vPlaces(view.width)
    {}

    // The result is the tracer's own buffer, which the next call overwrites. The view must have at
    // least one column, as column 0 is asked in any case.
    const std::vector<std::optional<Point>>& Trace(int row)
    {
        m_iRow = row;
        Ask(0);
        // Neighbouring runs share a column: a width of 40 gives 0 to 16, 16 to 32 and 32 to 39.
        for (int first = 0; first < m_view.width - 1; first += kLongestRun)
        {
            const int last = std::min(first + kLongestRun, m_view.width - 1);
            Ask(last);
            FillBetween(first, last);
        }
        return m_vPlaces;
    }

private:
    static constexpr int kLongestRun = 16;
    static constexpr float kTolerance = 0.1F; ///< In pixels of the source.

    void Ask(int column)
    {
        // Asks for the middle of the pixel, hence the half steps.
        m_vPlaces[column] = m_mapping(MakePoint((column + 0.5) / m_view.width, (m_iRow + 0.5) / m_view.height));
    }

    Point OnLine(int first, int last, int column) const
    {
        // Both ends must have an answer, which `IsStraight` checks before any line is drawn.
        const Point from = *m_vPlaces[first];
        const Point to = *m_vPlaces[last];
        const float part = static_cast<float>(column - first) / static_cast<float>(last - first);
        return {from.x + part * (to.x - from.x), from.y + part * (to.y - from.y)};
    }

    bool IsStraight(int first, int middle, int last) const
    {
        // A missing answer counts as not straight, so the run is halved until the edge of what can
        // be seen is found to the column.
        if (!m_vPlaces[first] || !m_vPlaces[middle] || !m_vPlaces[last])
        {
            return false;
        }
        const Point guess = OnLine(first, last, middle);
        return std::abs(guess.x - m_vPlaces[middle]->x) * static_cast<float>(m_source.width) < kTolerance &&
               std::abs(guess.y - m_vPlaces[middle]->y) * static_cast<float>(m_source.height) < kTolerance;
    }

    void FillBetween(int first, int last)
    {
        // Asks the middle and halves the run where the line misses it. From 0 to 16, column 8 is
        // asked; if it fits, the columns between are filled from the line, and otherwise 0 to 8
        // and 8 to 16 are tried. Adjoining columns end the recursion.
        const int middle = (first + last) / 2;
        if (middle == first)
        {
            return;
        }
        Ask(middle);
        if (!IsStraight(first, middle, last))
        {
            FillBetween(first, middle);
            FillBetween(middle, last);
            return;
        }
        for (int column = first + 1; column < last; ++column)
        {
            m_vPlaces[column] = OnLine(first, last, column);
        }
    }

    // Only a reference, so the mapping must outlive the tracer.
    const CRemapper::Mapping& m_mapping;
    const Size m_source;
    const Size m_view;
    int m_iRow = 0;
    std::vector<std::optional<Point>> m_vPlaces;
};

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
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): lround is a call for each sample of the table.
    const int place = static_cast<int>(static_cast<double>(fraction) * length * kWholeWeight + 0.5) - kWholeWeight / 2;
    // The shift rounds down for negative places too. With a length of 4, fraction 0.5 gives place
    // 384: pixels 1 and 2, half each. Fraction 0 gives -128: pixels -1 and 0, half each.
    const int first = place >> kWeightBits;
    const auto within = [&](int pixel) {
        const int nearest = std::clamp(pixel, 0, length - 1);
        // Past an end, a joined picture goes on at the opposite end, so pixel -1 of 4 becomes 3
        // and pixel 4 becomes 0. Otherwise the edge pixel is repeated.
        return static_cast<uint16_t>(wraps && pixel != nearest ? length - 1 - nearest : nearest);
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
    // Clearing the size makes the next `Remap` rebuild the tables with the new mapping.
    m_viewSize = {};
}

Picture CRemapper::Remap(const Picture& source, Size size)
{
    // Comes before the tables, which take their plane sizes from it.
    Picture view = AllocatePicture(size.width, size.height, source);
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
    const Size sourceSize = {source.PlaneWidth(plane), source.PlaneHeight(plane)};
    const Size size = {view.PlaneWidth(plane), view.PlaneHeight(plane)};
    CRowTracer tracer(m_mapping, sourceSize, size);
    Table table;
    table.reserve(static_cast<size_t>(size.width) * size.height);
    for (int row = 0; row < size.height; ++row)
    {
        for (const std::optional<Point>& from : tracer.Trace(row))
        {
            // A tap is added even for a pixel that shows nothing, since `Sample` matches taps to
            // pixels by their order alone.
            Tap& tap = table.emplace_back();
            if (from && IsWithin(from->x, 0, 1) && IsWithin(from->y, 0, 1))
            {
                const Neighbours columns = Around(from->x, sourceSize.width, m_edges == Edges::Joined);
                // Only columns can wrap; the top and bottom of a picture do not meet.
                const Neighbours rows = Around(from->y, sourceSize.height, false);
                tap = {columns.first,        columns.second,    rows.first, rows.second,
                       columns.secondWeight, rows.secondWeight, true};
            }
        }
    }
    return table;
}

void CRemapper::Sample(const Table& table, const Picture& source, const Picture& view, int plane)
{
    // Each of the two blends scales by 256, so the sum is shifted by 16 bits in the end.
    constexpr int kShift = 2 * kWeightBits;
    const uint8_t black = source.Black(plane);
    const uint8_t* pixels = source.planes[plane];
    const ptrdiff_t stride = source.strides[plane];
    // Writes the view's plane as one unbroken run, so its rows must follow each other without
    // padding. The source is read by its stride and may have some.
    std::ranges::transform(table, view.planes[plane], [=](const Tap& tap) {
        if (!tap.inside)
        {
            return black;
        }
        const uint8_t* top = pixels + tap.top * stride;
        const uint8_t* bottom = pixels + tap.bottom * stride;
        const int sum = Between(Between(top[tap.left], top[tap.right], tap.rightWeight),
                                Between(bottom[tap.left], bottom[tap.right], tap.rightWeight), tap.bottomWeight);
        // Adding half before the shift rounds to the nearest: 100 and 200 with a right weight of
        // 64, the same in both rows, sum to 8192000 and give 125.
        return static_cast<uint8_t>((sum + (1 << (kShift - 1))) >> kShift);
    });
}

} // namespace FRAMIX
