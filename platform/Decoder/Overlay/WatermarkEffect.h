#pragma once

#include "Decoder/Paint/Ink.h"
#include "Decoder/Paint/Mask.h"
#include "Decoder/Render/Hooks.h"

#include <string>

namespace FRAMIX
{

class CTextPainter;

/// Draws each picture's watermark into a copy of it. It lays the texts out only when they, the font or the picture's
/// size change. Not thread-safe.
class CWatermarkEffect final : public CPictureEffect
{
public:
    explicit CWatermarkEffect(CTextPainter& text) : m_text(text) {}

    Picture Apply(const Picture& picture) override;
    bool IsIdle() const override { return true; }

private:
    void LayOut(const Picture& picture);

    CTextPainter& m_text;
    WatermarkBytes m_pWatermark;
    std::string m_strFontPath;
    Mask m_mask; ///< Of the picture's size.
    Ink m_ink;
};

} // namespace FRAMIX
