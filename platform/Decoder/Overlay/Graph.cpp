/*
 * Reads overlay graphs from XML into shapes, accepting a text whole or not at all. ReadDocument
 * parses the text and hands its root to a reader for one graph or for a list, which descends
 * through shapes to points, colours and numbers. Each level checks its input with Require, whose
 * exception is caught in ReadDocument and turned into an empty result. Style flows the other way
 * from faults: defaults, then the graph's attributes, then the shape's own.
 */
#include "Decoder/Overlay/Graph.h"

#include "Decoder/Numbers.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <exception>

namespace FRAMIX
{
namespace
{

constexpr size_t kMaxShapes = 256;
constexpr size_t kMinPolygonPoints = 3;
constexpr size_t kMaxPolygonPoints = 256;
constexpr size_t kMaxTextBytes = 1024;
constexpr double kMaxLineWidth = 64;
constexpr double kMinTextSize = 0.01;
constexpr double kMaxTextSize = 0.5;

/// Ends the reading at the first fault, however deep. It does not leave this file.
struct BadGraph : std::exception
{};

// Throws past all the readers, so it may be used just below ReadDocument, which catches it.
void Require(bool condition)
{
    if (!condition)
    {
        throw BadGraph();
    }
}

// The type check keeps out character data and the null node, so a missing root is a fault and not
// a crash.
bool IsNamed(pugi::xml_node node, std::string_view name)
{
    return node.type() == pugi::node_element && node.name() == name;
}

/// pugixml's own conversions follow the host's locale, and read rubbish as 0.
double ToNumber(std::string_view text, double least, double most)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one number: an empty text, "0.5 " and "+1" all fail. "nan" does
    // parse, but IsWithin turns it down.
    Require(error == std::errc() && end == text.data() + text.size() && IsWithin(value, least, most));
    return value;
}

// An absent attribute gives the fallback unchecked, but one that is present and empty is a fault.
double NumberOr(pugi::xml_attribute attribute, double fallback, double least, double most)
{
    return attribute ? ToNumber(attribute.value(), least, most) : fallback;
}

Point ToPoint(std::string_view x, std::string_view y)
{
    return MakePoint(ToNumber(x, 0, 1), ToNumber(y, 0, 1));
}

// A missing attribute reads as an empty text, which ToNumber refuses, so both coordinates are
// mandatory.
Point ReadPoint(pugi::xml_node node, const char* x, const char* y)
{
    return ToPoint(node.attribute(x).value(), node.attribute(y).value());
}

/// "x,y x,y ..."
std::vector<Point> ToPoints(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    std::vector<Point> points;
    for (size_t begin = text.find_first_not_of(kBlanks); begin != text.npos;)
    {
        // At the last pair this is npos. The substr then stops at the end of the text, and the
        // search below answers npos too, which ends the loop.
        const size_t end = text.find_first_of(kBlanks, begin);
        const std::string_view pair = text.substr(begin, end - begin);
        const size_t comma = pair.find(',');
        // Counting before the push refuses pair 257. Blanks separate pairs, so "0.1, 0.2" fails:
        // its first piece has nothing after the comma.
        Require(comma != pair.npos && points.size() < kMaxPolygonPoints);
        points.push_back(ToPoint(pair.substr(0, comma), pair.substr(comma + 1)));
        begin = text.find_first_not_of(kBlanks, end);
    }
    Require(points.size() >= kMinPolygonPoints);
    return points;
}

/// "#RRGGBB"
Ink ToInk(std::string_view text, uint8_t alpha)
{
    constexpr int kHexadecimal = 16;
    uint32_t rgb = 0;
    Require(text.size() == std::string_view("#RRGGBB").size() && text.starts_with('#'));
    // Comparing the end is enough, since a bad digit stops the reading early and six digits cannot
    // overflow 32 bits. "#FF8000" gives 255, 128, 0.
    Require(std::from_chars(text.data() + 1, text.data() + text.size(), rgb, kHexadecimal).ptr ==
            text.data() + text.size());
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), alpha};
}

/// `style` with what the node's own attributes change.
Shape ReadStyle(pugi::xml_node node, Shape style)
{
    if (const pugi::xml_attribute colour = node.attribute("color"))
    {
        style.ink = ToInk(colour.value(), style.ink.alpha);
    }
    if (const pugi::xml_attribute opacity = node.attribute("opacity"))
    {
        style.ink.alpha = static_cast<uint8_t>(std::lround(ToNumber(opacity.value(), 0, 1) * kOpaque));
    }
    style.lineWidth = NumberOr(node.attribute("width"), style.lineWidth, 1, kMaxLineWidth);
    style.fill = NumberOr(node.attribute("fill"), style.fill, 0, 1);
    style.textSize = NumberOr(node.attribute("size"), style.textSize, kMinTextSize, kMaxTextSize);
    return style;
}

Shape ReadShape(pugi::xml_node node, const Shape& graphStyle)
{
    Shape shape = ReadStyle(node, graphStyle);
    if (IsNamed(node, "line"))
    {
        shape.points = {ReadPoint(node, "x1", "y1"), ReadPoint(node, "x2", "y2")};
    }
    else if (IsNamed(node, "rect"))
    {
        const Point first = ReadPoint(node, "left", "top");
        const Point last = ReadPoint(node, "right", "bottom");
        // A rectangle without width or height is a fault, as is one with its sides swapped. The
        // corners then run round the outline from the top left, so that closing it gives four
        // sides.
        Require(first.x < last.x && first.y < last.y);
        shape.points = {first, {last.x, first.y}, last, {first.x, last.y}};
        shape.closed = true;
    }
    else if (IsNamed(node, "polygon"))
    {
        shape.points = ToPoints(node.attribute("points").value());
        shape.closed = true;
    }
    else
    {
        shape.points = {ReadPoint(node, "x", "y")};
        shape.text = node.text().get();
        // The element's name is checked last, which is how an unknown element, or loose character
        // data between shapes, gets refused.
        Require(IsNamed(node, "text") && !shape.text.empty() && shape.text.size() <= kMaxTextBytes);
    }
    return shape;
}

Graph ReadShapes(pugi::xml_node node)
{
    // A graph needs at least one child. By default pugixml drops comments and text of blanks
    // alone, so indentation does not count as one.
    Require(IsNamed(node, "graph") && node.first_child());
    const Shape style = ReadStyle(node, {});
    Graph graph;
    for (const pugi::xml_node child : node.children())
    {
        Require(graph.size() < kMaxShapes);
        graph.push_back(ReadShape(child, style));
    }
    return graph;
}

// A list may be empty, unlike a graph, and then gives no graphs but no fault. A lone graph becomes
// a list of one.
std::vector<Graph> ReadList(pugi::xml_node root)
{
    if (!IsNamed(root, "graphs"))
    {
        return {ReadShapes(root)};
    }
    std::vector<Graph> graphs;
    for (const pugi::xml_node child : root.children())
    {
        Require(graphs.size() < kMaxGraphs);
        graphs.push_back(ReadShapes(child));
    }
    return graphs;
}

// The reader is a plain function pointer from which Result is deduced. What it returns must own
// its data, because the document is gone once this returns.
template <typename Result>
std::optional<Result> ReadDocument(std::string_view xml, Result (*readRoot)(pugi::xml_node))
{
    try
    {
        pugi::xml_document document;
        Require(document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
        // pugixml accepts several elements at the top level, so a second one has to be refused
        // here.
        Require(!document.document_element().next_sibling());
        return readRoot(document.document_element());
    }
    catch (const BadGraph&)
    {
        return std::nullopt;
    }
}

} // namespace

std::optional<Graph> ReadGraph(std::string_view xml)
{
    return ReadDocument(xml, ReadShapes);
}

std::optional<std::vector<Graph>> ReadGraphs(std::string_view xml)
{
    return ReadDocument(xml, ReadList);
}

} // namespace FRAMIX
