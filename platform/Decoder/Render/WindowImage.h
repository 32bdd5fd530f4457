#pragma once

#include "Decoder/Render/Display.h"

#include <xcb/shm.h>

#include <vector>

namespace FRAMIX
{

/// The pixels for a window: in memory that the server shares where it can, else sent over the connection.
class CWindowImage
{
public:
    struct Target
    {
        xcb_window_t window = XCB_NONE;
        xcb_gcontext_t context = XCB_NONE;
        uint8_t depth = 0;
    };

    CWindowImage(const CDisplay& display, Size size);
    CWindowImage(const CWindowImage&) = delete;
    CWindowImage& operator=(const CWindowImage&) = delete;
    ~CWindowImage();

    const Canvas& GetCanvas() const { return m_canvas; }

    /// Returns when the window shows the pixels, so that they may be written again.
    [[nodiscard]] bool Put(const Target& target) const;

private:
    [[nodiscard]] bool Share(size_t bytes);
    [[nodiscard]] bool PutInStrips(const Target& target) const;

    const CDisplay& m_display;
    Canvas m_canvas;
    xcb_shm_seg_t m_uSegment = XCB_NONE;
    std::vector<uint8_t> m_vPixels; ///< Only without a segment.
};

} // namespace FRAMIX
