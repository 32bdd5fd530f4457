/*
 * Rasterises lines, polygons and masks straight into a canvas's pixels, one row at a time. Stroke
 * and Fill turn their points into segments, and they and Stamp cut their work down to the canvas's
 * rows and columns with Between before Blend writes a pixel. Blend checks no bounds itself, so
 * that clipping is what keeps its writes inside the canvas.
 */
#include "Decoder/Paint/Drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace FRAMIX
{
namespace
{

constexpr double kPixelMiddle = 0.5;
constexpr float kFarthest = 1e8F;

/// Some rows or columns of the canvas.
struct Run
{
    int begin = 0;
    int end = 0;
};

/// Those of `count` rows or columns whose middles lie from `from` to `to`.
Run Between(double from, double to, int count)
{
    // The first row or column whose middle is at or after `place`. It is clamped before the cast,
    // so a far place cannot overflow an int. The end is exclusive: from 1.2 to 3.7 gives 1 to 4,
    // with the middles 1.5, 2.5 and 3.5. Runs that meet at a place share no pixel.
    const auto first = [count](double place) {
        return static_cast<int>(std::clamp(std::ceil(place - kPixelMiddle), 0.0, static_cast<double>(count)));
    };
    return {first(from), first(to)};
}

Run RowsAround(std::span<const Point> points, double margin, int height)
{
    if (points.empty())
    {
        return {};
    }
    const auto [top, bottom] = std::ranges::minmax(points, {}, &Point::y);
    return Between(top.y - margin, bottom.y + margin, height);
}

struct Segment
{
    Point from;
    Point to;

    // Must not be asked of a level segment, for which it divides by zero: ColumnsNear tests for
    // that, and Fill asks only about edges that cross the row. Beyond an end it gives that end's
    // x.
    double XAt(double y) const { return from.x + (to.x - from.x) * std::clamp((y - from.y) / (to.y - from.y), 0., 1.); }

    double DistanceTo(double x, double y) const
    {
        const double alongX = to.x - from.x;
        const double alongY = to.y - from.y;
        const double square = alongX * alongX + alongY * alongY;
        const double part =
            square > 0 ? std::clamp(((x - from.x) * alongX + (y - from.y) * alongY) / square, 0., 1.) : 0;
        return std::hypot(x - from.x - part * alongX, y - from.y - part * alongY);
    }

    /// The columns in which the row at `y` can come within `reach` of the segment.
    Run ColumnsNear(double y, double reach, int width) const
    {
        if (y + reach < std::min(from.y, to.y) || y - reach > std::max(from.y, to.y))
        {
            return {};
        }
        const bool level = from.y == to.y;
        // What lies within `reach` of this row is the stretch between y - reach and y + reach. A
        // level segment has no such stretch and is taken whole.
        const auto [left, right] = std::minmax({level ? from.x : XAt(y - reach), level ? to.x : XAt(y + reach)});
        return Between(left - reach, right + reach, width);
    }
};

std::vector<Segment> SegmentsOf(std::span<const Point> points, bool closed)
{
    std::vector<Segment> segments;
    // Three points give three segments when closed, the last leading back to the first, and two
    // when open. A single point gives one segment of no length when closed and none when open.
    for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i)
    {
        segments.push_back({points[i], points[(i + 1) % points.size()]});
    }
    return segments;
}

void Blend(const Canvas& canvas, int x, int y, Ink ink, unsigned coverage)
{
    const unsigned opacity = coverage * ink.alpha / kOpaque;
    uint8_t* pixel = canvas.pixels + static_cast<ptrdiff_t>(y) * canvas.stride + x * Canvas::kBytesPerPixel;
    pixel[0] = Mix(pixel[0], ink.blue, opacity);
    pixel[1] = Mix(pixel[1], ink.green, opacity);
    pixel[2] = Mix(pixel[2], ink.red, opacity);
}

} // namespace

std::vector<Point> ToWindow(std::span<const Point> spots, const ViewGeometry& geometry)
{
    std::vector<Point> places;
    for (const Point spot : spots)
    {
        const Point place = geometry.ToWindow(spot);
        places.push_back({std::clamp(place.x, -kFarthest, kFarthest), std::clamp(place.y, -kFarthest, kFarthest)});
    }
    return places;
}

void Stroke(const Canvas& canvas, std::span<const Point> points, bool closed, double lineWidth, Ink ink)
{
    const double reach = lineWidth / 2 + kPixelMiddle;
    const std::vector<Segment> segments = SegmentsOf(points, closed);
    const Run rows = RowsAround(points, reach, canvas.height);
    std::vector<uint8_t> coverage(canvas.width);
    std::vector<int> covered;
    for (int y = rows.begin; y < rows.end; ++y)
    {
        for (const Segment& segment : segments)
        {
            const Run columns = segment.ColumnsNear(y + kPixelMiddle, reach, canvas.width);
            for (int x = columns.begin; x < columns.end; ++x)
            {
                // A line width of 2 makes the reach 1.5, so a pixel whose middle is 1 away from
                // the line gets 0.5, stored as 127.
                const double part = reach - segment.DistanceTo(x + kPixelMiddle, y + kPixelMiddle);
                coverage[x] = std::max(coverage[x], static_cast<uint8_t>(std::clamp(part, 0.0, 1.0) * kOpaque));
                covered.push_back(x);
            }
        }
        for (const int x : covered)
        {
            // A column near several segments is listed several times. The exchange zeroes its
            // coverage at the first visit, so the later ones change nothing and the buffer is
            // clean for the next row.
            Blend(canvas, x, y, ink, std::exchange(coverage[x], 0));
        }
        covered.clear();
    }
}

void Fill(const Canvas& canvas, std::span<const Point> points, Ink ink)
{
    const std::vector<Segment> edges = SegmentsOf(points, true);
    const Run rows = RowsAround(points, 0, canvas.height);
    std::vector<double> crossings;
    for (int y = rows.begin; y < rows.end; ++y)
    {
        const double middle = y + kPixelMiddle;
        crossings.clear();
        for (const Segment& edge : edges)
        {
            // With `<=` on both ends, a corner exactly on the row's middle counts once where the
            // outline passes through it, and level edges drop out.
            if ((edge.from.y <= middle) != (edge.to.y <= middle))
            {
                crossings.push_back(edge.XAt(middle));
            }
        }
        std::ranges::sort(crossings);
        // A closed outline crosses a row an even number of times. Crossings at 2, 5, 7 and 9 fill
        // 2 to 5 and 7 to 9.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        {
            const Run columns = Between(crossings[i], crossings[i + 1], canvas.width);
            for (int x = columns.begin; x < columns.end; ++x)
            {
                Blend(canvas, x, y, ink, kOpaque);
            }
        }
    }
}

void Stamp(const Canvas& canvas, const Mask& mask, Point at, Ink ink)
{
    // Rounded so that mask and canvas pixels coincide. With left at -3 and a width of 10, canvas
    // columns 0 to 6 take mask columns 3 to 9.
    const double left = std::round(at.x) + mask.left;
    const double top = std::round(at.y) + mask.top;
    const Run rows = Between(top, top + mask.height, canvas.height);
    const Run columns = Between(left, left + mask.width, canvas.width);
    for (int y = rows.begin; y < rows.end; ++y)
    {
        for (int x = columns.begin; x < columns.end; ++x)
        {
            Blend(canvas, x, y, ink, mask.At(static_cast<int>(x - left), static_cast<int>(y - top)));
        }
    }
}

} // namespace FRAMIX
