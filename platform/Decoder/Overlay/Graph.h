#pragma once

#include "Decoder/Paint/Ink.h"
#include "Decoder/Render/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Overlay graphs and their XML, as docs/overlay-graphs.md describes them.

namespace FRAMIX
{

inline constexpr size_t kMaxGraphs = 256; ///< In one region.

/// A line, a closed outline or a text.
struct Shape
{
    std::vector<Point> points; ///< In fractions of the picture. A text has one: its top left corner.
    bool closed = false;
    Ink ink = {.red = 255};
    double lineWidth = 2; ///< In pixels.
    double fill = 0;      ///< The opacity of an outline's inside, relative to that of the line.
    std::string text;
    double textSize = 0.05; ///< In fractions of the window's height.
};

using Graph = std::vector<Shape>;

/// A text whose root is <graph>. Nothing when any of it is wrong.
std::optional<Graph> ReadGraph(std::string_view xml);

/// A text whose root is <graphs> or <graph>. Nothing when any of it is wrong.
std::optional<std::vector<Graph>> ReadGraphs(std::string_view xml);

} // namespace FRAMIX
