/*
 * Keeps the enhancement settings, the enabled modules and the area, and runs pictures through a
 * filter chain made from them. Enable and Configure only drop the chain, and the next Apply that
 * has a module to run builds it again. Apply filters with the lock held, so a setter waits until
 * the picture in progress is done.
 */
#include "Decoder/Enhance/Enhancer.h"

#include "Decoder/Codes.h"
#include "Decoder/Render/Painter.h"
#include "Runtime/Mutex.h"

#include <libyuv/planar_functions.h>

#include <bit>

namespace FRAMIX
{
namespace
{

/// `picture` with `area` taken from `patch`.
Picture Patch(const Picture& picture, const Picture& patch, const Area& area)
{
    // The crops point into the planes of the clone, so the copy lands there and the caller's
    // picture stays unwritten.
    Picture patched = ClonePicture(picture);
    const Picture from = Crop(patch, area);
    const Picture to = Crop(patched, area);
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        libyuv::CopyPlane(from.planes[plane], from.strides[plane], to.planes[plane], to.strides[plane],
                          to.PlaneWidth(plane), to.PlaneHeight(plane));
    }
    return patched;
}

} // namespace

int CEnhancer::Enable(int module, bool enable)
{
    // Zero and combined bits fail the first test, a lone unknown bit the second.
    if (!std::has_single_bit(static_cast<unsigned>(module)) || (module & QV_ENHANCE_ALL) == 0)
    {
        return kErrorParameter;
    }
    const CScopedLock lock(m_mtxSettings);
    m_iModules = enable ? m_iModules | module : m_iModules & ~module;
    m_chain.reset();
    return 0;
}

int CEnhancer::Configure(const VIE_MODULE_PARAM& change)
{
    const CScopedLock lock(m_mtxSettings);
    // The change is made on a copy, so a refused one leaves settings and chain alone.
    const std::optional<VIE_MODULE_PARAM> changed = ChangeEnhancement(m_settings, change);
    if (!changed)
    {
        return kErrorParameter;
    }
    m_settings = *changed;
    m_chain.reset();
    return 0;
}

int CEnhancer::Confine(const Area& area)
{
    if (!area.IsValid())
    {
        return kErrorParameter;
    }
    const CScopedLock lock(m_mtxSettings);
    m_area = area;
    return 0;
}

bool CEnhancer::IsIdle() const
{
    const CScopedLock lock(m_mtxSettings);
    return m_iModules == 0;
}

Picture CEnhancer::Apply(const Picture& picture)
{
    const CScopedLock lock(m_mtxSettings);
    if (m_iModules == 0)
    {
        return picture;
    }
    // The chain is built for one fixed size.
    if (const Size size = {picture.width, picture.height}; !m_chain || m_chain->PictureSize() != size)
    {
        m_chain.emplace(DescribeFilters(m_settings, m_iModules, size), size);
    }
    // A chain that failed to build is kept and gives nothing, so pictures pass unchanged without a
    // new attempt for each.
    const Picture enhanced = m_chain->Run(picture).value_or(picture);
    return m_area == Area() ? enhanced : Patch(picture, enhanced, m_area);
}

} // namespace FRAMIX
