#pragma once

#include "Decoder/Overlay/Graph.h"
#include "Decoder/Paint/Mask.h"
#include "Decoder/Render/Hooks.h"
#include "Runtime/Mutex.h"

#include <map>

namespace FRAMIX
{

class CTextPainter;

/// The host's graphs, region by region. Any thread may call it. An `int` result is 0 or an `ErrorCode`.
class CGraphOverlay final : public COverlay
{
public:
    explicit CGraphOverlay(CTextPainter& text) : m_text(text) {}

    [[nodiscard]] int Add(unsigned region, std::string_view xml, int& id);
    [[nodiscard]] int Replace(unsigned region, int id, std::string_view xml);
    [[nodiscard]] int Remove(unsigned region, int id);
    [[nodiscard]] int ReplaceAll(unsigned region, std::string_view xml);
    /// Nothing for a region that there cannot be.
    std::optional<int> Count(unsigned region) const;

    void Paint(int region, const Canvas& canvas, const ViewGeometry& geometry) override;
    bool IsIdle() const override;

private:
    /// A text as it was last painted.
    struct Lettering
    {
        int height = 0;
        std::string fontPath;
        Mask mask;
    };

    struct Entry
    {
        unsigned region = 0;
        Graph shapes;
        std::map<size_t, Lettering> letterings; ///< By the shape's index.
    };

    Entry* Find(unsigned region, int id) QV_REQUIRES(m_mtxGraphs);
    size_t CountIn(unsigned region) const QV_REQUIRES(m_mtxGraphs);
    /// Answers the new id.
    int Insert(unsigned region, Graph graph) QV_REQUIRES(m_mtxGraphs);
    const Mask& Letter(const Shape& shape, Lettering& lettering, int windowHeight) QV_REQUIRES(m_mtxGraphs);

    CTextPainter& m_text;

    mutable CMutex m_mtxGraphs{ELockRank::Graphs};               ///< Guards the members below.
    std::map<int, Entry> m_mapGraphs QV_GUARDED_BY(m_mtxGraphs); ///< By id, which is also the order of painting.
    int m_iLastId QV_GUARDED_BY(m_mtxGraphs) = 0;
};

} // namespace FRAMIX
