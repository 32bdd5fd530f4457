/*
 * Manages the fisheye views of one screen, each under a port number, with an optional second
 * source that shows part of a view in another window. The port map, the current PTZ port and the
 * outline mode share one lock. Calls that change what is drawn validate first, then alter the
 * screen and the map, and finish with `Publish`, which settles the current port, rebuilds the
 * outlines and redraws. Views can be added only between `Enable` and `Disable`.
 */
#include "Decoder/Lens/FishEye.h"

#include "Decoder/Codes.h"
#include "Decoder/Numbers.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{
namespace
{

/// Sub-ports count up to this before one is used again, so that a host's stale one seldom names another view.
constexpr unsigned kGreatestPort = 0xFFFF;

} // namespace

CFishEye::CFishEye(CScreen& screen) : m_screen(screen), m_pOutlines(std::make_shared<CFishEyeOutlines>())
{
    // The screen draws the same outlines object that `Publish` fills later, so it is added just
    // once.
    m_screen.AddOverlay(m_pOutlines);
}

void CFishEye::Enable()
{
    const CScopedLock lock(m_mtxPorts);
    m_bEnabled = true;
}

void CFishEye::Disable()
{
    const CScopedLock lock(m_mtxPorts);
    for (auto& [number, port] : m_mapPorts)
    {
        // The part goes first, as its source was built on the whole.
        RemovePart(port);
        m_screen.RemoveView(port.whole);
    }
    m_mapPorts.clear();
    m_bEnabled = false;
    Publish();
}

int CFishEye::AddView(int kind, int mount, WindowId window, unsigned& port)
{
    const std::optional<CFishEyeView> view = CFishEyeView::Make(kind, mount);
    const CScopedLock lock(m_mtxPorts);
    if (!m_bEnabled)
    {
        return kErrorNotStarted;
    }
    if (!view || m_mapPorts.size() >= QV_FISHEYE_VIEWS_MAX)
    {
        // A kind or mount that makes no view is reported as such even when the ports are used up.
        return view ? kErrorResource : kErrorParameter;
    }
    const auto source = std::make_shared<CFishEyeSource>(*view, m_screen.TextPainter());
    // The window is set before a port is taken, so a failure here leaves the map and the numbering
    // as they were.
    if (const int code = window == kNoWindow ? 0 : m_screen.SetView(source, window))
    {
        return code;
    }
    do
    {
        // After 65535 the remainder is 0 and the next number is 1. Port 0 is never given out,
        // which lets `Publish` use it for having no current port.
        m_uLastPort = m_uLastPort % kGreatestPort + 1;
    } while (m_mapPorts.contains(m_uLastPort));
    port = m_uLastPort;
    m_mapPorts[port] = {source};
    // A new PTZ view becomes the current one; other kinds leave the choice alone.
    m_uCurrentPort = view->IsPtz() ? port : m_uCurrentPort;
    Publish();
    return 0;
}

int CFishEye::DeleteView(unsigned port)
{
    const CScopedLock lock(m_mtxPorts);
    Port* found = Find(port);
    if (!found)
    {
        return kErrorParameter;
    }
    RemovePart(*found);
    m_screen.RemoveView(found->whole);
    m_mapPorts.erase(port);
    Publish();
    return 0;
}

int CFishEye::SetWindow(unsigned port, WindowId window)
{
    const CScopedLock lock(m_mtxPorts);
    const Port* found = Find(port);
    if (!found)
    {
        return kErrorParameter;
    }
    if (window == kNoWindow)
    {
        // The view keeps its port and settings without a window, and can be given one again later.
        m_screen.RemoveView(found->whole);
    }
    else if (const int code = m_screen.SetView(found->whole, window))
    {
        return code;
    }
    Publish();
    return 0;
}

int CFishEye::SetPart(unsigned port, const std::optional<Area>& area, WindowId window)
{
    const CScopedLock lock(m_mtxPorts);
    Port* found = Find(port);
    if (!found || (area && !area->IsValid()))
    {
        return kErrorParameter;
    }
    std::shared_ptr<CFishEyeSource> part;
    // Only an area together with a window needs a source of its own. It is built on the whole and
    // shows just the area.
    if (area && window != kNoWindow)
    {
        part = std::make_shared<CFishEyeSource>(found->whole->View(), m_screen.TextPainter(), found->whole);
        part->SetArea(*area);
        if (const int code = m_screen.SetView(part, window))
        {
            return code;
        }
    }
    // The old part is removed only now that the new one has its window, so a failure above leaves
    // the old one showing.
    RemovePart(*found);
    found->part = part;
    // An area without a window narrows the whole view itself. With a separate part, or with no
    // area, the whole goes back to the default area.
    found->whole->SetArea(area && !part ? *area : Area());
    Publish();
    return 0;
}

std::optional<CFishEyeView> CFishEye::View(unsigned port) const
{
    const CScopedLock lock(m_mtxPorts);
    const auto found = m_mapPorts.find(port);
    return found == m_mapPorts.end() ? std::nullopt : std::optional(found->second.whole->View());
}

int CFishEye::ChangeView(unsigned port, const std::function<bool(CFishEyeView&)>& change)
{
    const CScopedLock lock(m_mtxPorts);
    const Port* found = Find(port);
    if (!found)
    {
        return kErrorParameter;
    }
    // The change works on a copy, so one that answers false leaves the view untouched even if it
    // has altered some values.
    CFishEyeView view = found->whole->View();
    if (!change(view))
    {
        return kErrorParameter;
    }
    found->whole->SetView(view);
    Publish();
    return 0;
}

std::optional<Picture> CFishEye::Shown(unsigned port) const
{
    const CScopedLock lock(m_mtxPorts);
    const auto found = m_mapPorts.find(port);
    return found == m_mapPorts.end() ? std::nullopt : m_screen.ShownBy(found->second.whole);
}

std::optional<Point> CFishEye::Map(unsigned from, unsigned to, Point place) const
{
    // `View` locks for itself, so no lock is held here, and the two views are read one after the
    // other.
    const std::optional<CFishEyeView> fromView = View(from);
    const std::optional<CFishEyeView> toView = View(to);
    if ((!fromView && from != QV_FISHEYE_ORIGINAL) || (!toView && to != QV_FISHEYE_ORIGINAL) ||
        !IsWithin(place.x, 0, 1) || !IsWithin(place.y, 0, 1))
    {
        return std::nullopt;
    }
    // The way leads over a spot in the original picture: `from` turns the place into a spot, and
    // `to` turns the spot into its own place. A place in the original is already a spot. The
    // result is empty if either step finds none.
    const std::optional<Point> spot = fromView ? fromView->ToSpots()(place) : place;
    return spot && toView ? toView->PlaceOf(*spot) : spot;
}

int CFishEye::SetCurrentPort(unsigned port)
{
    const CScopedLock lock(m_mtxPorts);
    const Port* found = Find(port);
    // Only PTZ views can be current; `Publish` would at once replace another kind.
    if (!found || !found->whole->View().IsPtz())
    {
        return kErrorParameter;
    }
    m_uCurrentPort = port;
    Publish();
    return 0;
}

unsigned CFishEye::CurrentPort() const
{
    const CScopedLock lock(m_mtxPorts);
    return m_uCurrentPort;
}

int CFishEye::SetOutlineMode(int mode)
{
    const CScopedLock lock(m_mtxPorts);
    if (!m_bEnabled || !IsWithin(mode, QV_FISHEYE_OUTLINE_NONE, QV_FISHEYE_OUTLINE_ALL))
    {
        // Not being enabled is answered before a wrong mode.
        return m_bEnabled ? kErrorParameter : kErrorNotStarted;
    }
    m_iOutlineMode = mode;
    Publish();
    return 0;
}

CFishEye::Port* CFishEye::Find(unsigned port)
{
    const auto found = m_mapPorts.find(port);
    return found == m_mapPorts.end() ? nullptr : &found->second;
}

void CFishEye::RemovePart(Port& port)
{
    if (port.part)
    {
        m_screen.RemoveView(port.part);
        port.part.reset();
    }
}

/// Keeps a PTZ view current while there is one, and draws everything as it now is.
void CFishEye::Publish()
{
    // The filter works on a copy of the map, whose entries share their sources with the real
    // ports.
    std::map<unsigned, Port> ptzPorts = m_mapPorts;
    std::erase_if(ptzPorts, [](const auto& entry) { return !entry.second.whole->View().IsPtz(); });
    if (!ptzPorts.contains(m_uCurrentPort))
    {
        // The highest PTZ port takes over: if 7 is deleted while 2 and 5 remain, 5 becomes
        // current. With none left it is 0.
        m_uCurrentPort = ptzPorts.empty() ? 0 : ptzPorts.rbegin()->first;
    }

    std::vector<CFishEyeOutlines::Outline> outlines;
    for (const auto& [number, port] : ptzPorts)
    {
        const bool current = number == m_uCurrentPort;
        if (m_iOutlineMode == QV_FISHEYE_OUTLINE_ALL || (m_iOutlineMode == QV_FISHEYE_OUTLINE_CURRENT && current))
        {
            outlines.push_back({port.whole, current});
        }
    }
    m_pOutlines->Set(std::move(outlines));
    // The change holds whatever the drawing answers: the next picture tells of a window that fails.
    static_cast<void>(m_screen.Redraw());
}

} // namespace FRAMIX
