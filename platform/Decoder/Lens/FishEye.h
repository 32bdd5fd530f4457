#pragma once

#include "Decoder/Lens/FishEyeHooks.h"
#include "Decoder/Types.h"
#include "Runtime/Mutex.h"

#include <map>

namespace FRAMIX
{

class CScreen;

/// The fisheye views of one stream, by their sub-ports. Any thread may call it, and a change is drawn before the call
/// returns. An `int` result is 0 or an `ErrorCode`.
class CFishEye
{
public:
    explicit CFishEye(CScreen& screen);

    void Enable();
    /// Deletes all views.
    void Disable();

    [[nodiscard]] int AddView(int kind, int mount, WindowId window, unsigned& port);
    [[nodiscard]] int DeleteView(unsigned port);
    [[nodiscard]] int SetWindow(unsigned port, WindowId window);
    /// Shows a part of the view in `window`, or without one in its own. Without `area` that ends.
    [[nodiscard]] int SetPart(unsigned port, const std::optional<Area>& area, WindowId window);

    std::optional<CFishEyeView> View(unsigned port) const;
    /// Keeps what `change` makes of a copy of the view, if it answers true.
    [[nodiscard]] int ChangeView(unsigned port, const std::function<bool(CFishEyeView&)>& change);
    /// What the view shows; nothing for an unknown one, and before the first picture.
    std::optional<Picture> Shown(unsigned port) const;
    /// Where view `to` shows what view `from` shows at `place`. Either may be `QV_FISHEYE_ORIGINAL`.
    std::optional<Point> Map(unsigned from, unsigned to, Point place) const;

    [[nodiscard]] int SetCurrentPort(unsigned port);
    /// 0 when there is no PTZ view.
    unsigned CurrentPort() const;
    /// Takes a `FishEyeTagFECShowMode`.
    [[nodiscard]] int SetOutlineMode(int mode);

private:
    struct Port
    {
        std::shared_ptr<CFishEyeSource> whole;
        std::shared_ptr<CFishEyeSource> part; ///< Null unless a part has a window of its own.
    };

    Port* Find(unsigned port) QV_REQUIRES(m_mtxPorts);
    void RemovePart(Port& port) QV_REQUIRES(m_mtxPorts);
    void Publish() QV_REQUIRES(m_mtxPorts);

    CScreen& m_screen;
    const std::shared_ptr<CFishEyeOutlines> m_pOutlines;

    mutable CMutex m_mtxPorts{
        ELockRank::FishEyePorts}; ///< Guards the members below. It comes before the screen's lock.
    bool m_bEnabled QV_GUARDED_BY(m_mtxPorts) = false;
    std::map<unsigned, Port> m_mapPorts QV_GUARDED_BY(m_mtxPorts);
    unsigned m_uLastPort QV_GUARDED_BY(m_mtxPorts) = 0;
    unsigned m_uCurrentPort QV_GUARDED_BY(m_mtxPorts) = 0;
    int m_iOutlineMode QV_GUARDED_BY(m_mtxPorts) = QV_FISHEYE_OUTLINE_NONE;
};

} // namespace FRAMIX
