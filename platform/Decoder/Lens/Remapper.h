#pragma once

#include "Decoder/Picture.h"
#include "Decoder/Render/Geometry.h"

#include <functional>
#include <optional>

namespace FRAMIX
{

/// Makes a view of a picture through a table of where each of its pixels comes from. Not thread-safe.
class CRemapper
{
public:
    /// From a place of the view to that of the source, both in fractions. Nothing, like a place outside, is black.
    using Mapping = std::function<std::optional<Point>(Point)>;

    enum class Edges
    {
        Apart,
        Joined, ///< The source's right edge goes on at its left one.
    };

    explicit CRemapper(Edges edges) : m_edges(edges) {}

    /// The table is built anew at the next use.
    void SetMapping(Mapping mapping);

    /// Samples bilinearly. The table is built anew when either size has changed.
    Picture Remap(const Picture& source, Size size);

private:
    /// The four source pixels of one pixel of the view, and the weights of the right and the lower two.
    struct Tap
    {
        uint16_t left = 0;
        uint16_t right = 0;
        uint16_t top = 0;
        uint16_t bottom = 0;
        uint8_t rightWeight = 0;
        uint8_t bottomWeight = 0;
        bool inside = false;
    };

    using Table = std::vector<Tap>;

    Table BuildTable(const Picture& source, const Picture& view, int plane) const;
    static void Sample(const Table& table, const Picture& source, const Picture& view, int plane);

    Edges m_edges;
    Mapping m_mapping;
    Size m_sourceSize; ///< What the tables were built for.
    Size m_viewSize;
    Table m_vLuma;
    Table m_vChroma;
};

} // namespace FRAMIX
