/*
 * Shows a panorama as a perspective view that can be turned and zoomed. The mode creates or drops
 * the remapper, the gaze sets its mapping, and each picture then passes through it, or through
 * unchanged while there is none. One lock covers it all, so a change waits for a picture in
 * progress.
 */
#include "Decoder/Lens/Panorama.h"

#include "Decoder/Codes.h"
#include "Runtime/Mutex.h"
#include "quorvid/effect_types.h"

#include <algorithm>

namespace FRAMIX
{
namespace
{

constexpr Size kShape = {16, 9};
constexpr int kLeastWidth = 640;
constexpr int kGreatestWidth = 1920;

/// Half the picture's width keeps all the detail that a view of up to 120 degrees has.
Size ViewSize(const Picture& picture)
{
    // The unit is rounded down to an even number, which keeps both sides even: a width of 3000
    // gives unit 92 and a view of 1472 by 828.
    const int unit = std::clamp(picture.width / 2, kLeastWidth, kGreatestWidth) / (2 * kShape.width) * 2;
    return {unit * kShape.width, unit * kShape.height};
}

} // namespace

int CPanorama::SetMode(int mode)
{
    const CScopedLock lock(m_mtxView);
    switch (mode)
    {
    case QV_PANORAMA_FLAT:
        m_remapper.reset();
        return 0;
    case QV_PANORAMA_PERSPECTIVE:
        m_remapper.emplace(CRemapper::Edges::Joined);
        Aim();
        return 0;
    default:
        return kErrorParameter;
    }
}

int CPanorama::SetViewParam(int type, double value)
{
    const CScopedLock lock(m_mtxView);
    if (!m_gaze.Set(type, value))
    {
        return kErrorParameter;
    }
    // While flat, the gaze is only stored; `SetMode` applies it later.
    if (m_remapper)
    {
        Aim();
    }
    return 0;
}

std::optional<double> CPanorama::GetViewParam(int type) const
{
    const CScopedLock lock(m_mtxView);
    return m_gaze.Get(type);
}

bool CPanorama::IsIdle() const
{
    const CScopedLock lock(m_mtxView);
    return !m_remapper;
}

Picture CPanorama::Apply(const Picture& picture)
{
    const CScopedLock lock(m_mtxView);
    return m_remapper ? m_remapper->Remap(picture, ViewSize(picture)) : picture;
}

void CPanorama::Aim()
{
    const CPerspective view(m_gaze, 1.0 * kShape.width / kShape.height);
    m_remapper->SetMapping([view](Point place) { return Band().PlaceOf(view.RayAt(place)); });
}

} // namespace FRAMIX
