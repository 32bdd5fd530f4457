/*
 * Keeps the graphs that the host sets for each region and paints them over the picture. Graphs
 * come in as XML, are parsed first and then stored under an id in one map, which is shared by the
 * painting and the host's calls and guarded by one mutex. Painting walks the map in order of id,
 * converts each shape's points to the window, and draws outlines directly but texts from masks
 * kept between paintings.
 */
#include "Decoder/Overlay/GraphOverlay.h"

#include "Decoder/Codes.h"
#include "Decoder/Paint/Drawing.h"
#include "Decoder/Paint/TextPainter.h"
#include "Runtime/Mutex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace FRAMIX
{
namespace
{

// The fill scales the ink's own alpha: alpha 200 with fill 0.5 paints the inside at 100. The line
// goes on last, so the inside does not cover it.
void PaintOutline(const Canvas& canvas, const Shape& shape, std::span<const Point> places)
{
    if (shape.closed && shape.fill > 0)
    {
        Ink inside = shape.ink;
        inside.alpha = static_cast<uint8_t>(std::lround(inside.alpha * shape.fill));
        Fill(canvas, places, inside);
    }
    Stroke(canvas, places, shape.closed, shape.lineWidth, shape.ink);
}

} // namespace

int CGraphOverlay::Add(unsigned region, std::string_view xml, int& id)
{
    // Parsing needs no shared state, so it is done before the lock and does not hold up painting.
    // On failure the id is left unwritten.
    std::optional<Graph> graph = ReadGraph(xml);
    const CScopedLock lock(m_mtxGraphs);
    if (!graph || region >= QV_REGION_COUNT || CountIn(region) >= kMaxGraphs)
    {
        return kErrorParameter;
    }
    id = Insert(region, std::move(*graph));
    return 0;
}

int CGraphOverlay::Replace(unsigned region, int id, std::string_view xml)
{
    std::optional<Graph> graph = ReadGraph(xml);
    const CScopedLock lock(m_mtxGraphs);
    // The entry is overwritten under its old id and so keeps its place in the painting order. Its
    // letterings are emptied with it, and they must be: they are found by shape index and would
    // show the old text.
    Entry* entry = Find(region, id);
    if (!graph || !entry)
    {
        return kErrorParameter;
    }
    *entry = {region, std::move(*graph)};
    return 0;
}

int CGraphOverlay::Remove(unsigned region, int id)
{
    const CScopedLock lock(m_mtxGraphs);
    // An id that belongs to another region counts as unknown.
    if (!Find(region, id))
    {
        return kErrorParameter;
    }
    m_mapGraphs.erase(id);
    return 0;
}

// Everything is checked before anything is erased, so a faulty text leaves the region as it was.
// An empty list clears it. Erasing and inserting share one lock, so a painting sees either the old
// set or the new one. ReadGraphs has already limited the count.
int CGraphOverlay::ReplaceAll(unsigned region, std::string_view xml)
{
    std::optional<std::vector<Graph>> graphs = ReadGraphs(xml);
    if (!graphs || region >= QV_REGION_COUNT)
    {
        return kErrorParameter;
    }
    const CScopedLock lock(m_mtxGraphs);
    std::erase_if(m_mapGraphs, [region](const auto& entry) { return entry.second.region == region; });
    for (Graph& graph : *graphs)
    {
        Insert(region, std::move(graph));
    }
    return 0;
}

std::optional<int> CGraphOverlay::Count(unsigned region) const
{
    const CScopedLock lock(m_mtxGraphs);
    return region < QV_REGION_COUNT ? std::optional(static_cast<int>(CountIn(region))) : std::nullopt;
}

bool CGraphOverlay::IsIdle() const
{
    const CScopedLock lock(m_mtxGraphs);
    return m_mapGraphs.empty();
}

void CGraphOverlay::Paint(int region, const Canvas& canvas, const ViewGeometry& geometry)
{
    const CScopedLock lock(m_mtxGraphs);
    for (auto& [id, entry] : m_mapGraphs)
    {
        if (entry.region != static_cast<unsigned>(region))
        {
            continue;
        }
        for (size_t i = 0; i < entry.shapes.size(); ++i)
        {
            const Shape& shape = entry.shapes[i];
            const std::vector<Point> places = ToWindow(shape.points, geometry);
            // The reader refuses empty texts, so an empty one marks a line or an outline.
            if (shape.text.empty())
            {
                PaintOutline(canvas, shape, places);
            }
            else
            {
                // The first painting creates an empty lettering here, which Letter then fills.
                Stamp(canvas, Letter(shape, entry.letterings[i], canvas.height), places.front(), shape.ink);
            }
        }
    }
}

CGraphOverlay::Entry* CGraphOverlay::Find(unsigned region, int id)
{
    const auto found = m_mapGraphs.find(id);
    return found != m_mapGraphs.end() && found->second.region == region ? &found->second : nullptr;
}

size_t CGraphOverlay::CountIn(unsigned region) const
{
    return std::ranges::count_if(m_mapGraphs, [region](const auto& entry) { return entry.second.region == region; });
}

int CGraphOverlay::Insert(unsigned region, Graph graph)
{
    do
    {
        // Ids run from 1 up to the largest int, which is followed by 1 again, since its remainder
        // is 0. Ids still in use are skipped.
        m_iLastId = m_iLastId % std::numeric_limits<int>::max() + 1;
    } while (m_mapGraphs.contains(m_iLastId));
    m_mapGraphs[m_iLastId] = {region, std::move(graph)};
    return m_iLastId;
}

// Paints again just when the height or the font has changed. A text height of 0.05 in a window of
// 470 is 23.5, rounded up to 24. The reference points into the entry, so it holds while the lock
// is held.
const Mask& CGraphOverlay::Letter(const Shape& shape, Lettering& lettering, int windowHeight)
{
    const int height = static_cast<int>(std::ceil(shape.textSize * windowHeight));
    if (lettering.height != height || lettering.fontPath != m_text.FontPath())
    {
        lettering = {height, m_text.FontPath(), m_text.Paint(shape.text, {height, height})};
    }
    return lettering.mask;
}

} // namespace FRAMIX
