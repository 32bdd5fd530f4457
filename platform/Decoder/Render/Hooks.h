#pragma once

#include "Decoder/Picture.h"
#include "Decoder/Render/Geometry.h"

// Where effects plug into a `CScreen`. It calls them one at a time under its lock, on the engine's thread or on that of
// whoever asks for a redraw. So they must not call the screen, nor be locked by somebody who is calling it.

namespace FRAMIX
{

/// The places in the chain between decoding and drawing, in their order.
enum class EffectStage
{
    Enhancement, ///< Its result is what further views are made from.
    Projection,
    Watermark,
    Count,
};

/// Changes every picture before it is drawn.
class CPictureEffect
{
public:
    virtual ~CPictureEffect() = default;

    /// Answers a new picture of any size, or `picture` itself when there is nothing to do.
    virtual Picture Apply(const Picture& picture) = 0;
    /// Whether it gives every picture that carries no watermark back as it is, just now.
    virtual bool IsIdle() const { return false; }
};

/// Paints over the picture in the windows of the regions.
class COverlay
{
public:
    virtual ~COverlay() = default;

    virtual void Paint(int region, const Canvas& canvas, const ViewGeometry& geometry) = 0;
    /// Whether it paints nothing, just now.
    virtual bool IsIdle() const { return false; }
};

/// Makes what a further view shows.
class CViewSource
{
public:
    virtual ~CViewSource() = default;

    /// The answer is stretched to `window`, so one of that size is drawn as it is.
    virtual Picture Render(const Picture& picture, Size window) = 0;
};

} // namespace FRAMIX
