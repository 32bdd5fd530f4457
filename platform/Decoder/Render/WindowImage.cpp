/*
 * Holds the pixels of one window size and puts them on the window, through a shared memory segment
 * or in strips over the connection. The constructor settles which way it is, and `m_uSegment`
 * records it for Put and the destructor. Both ways wait for the server's answer, so the caller can
 * draw into the canvas again once Put returns.
 */
#include "Decoder/Render/WindowImage.h"

#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>

namespace FRAMIX
{
namespace
{

constexpr int kOwnerOnly = 0600;
// The server states its longest request in units of four bytes.
constexpr size_t kRequestWordSize = 4;
/// Leaves room for the head of a request, also in its long form.
constexpr size_t kRequestHeadSize = sizeof(xcb_put_image_request_t) + kRequestWordSize;

/// A server on another machine would take the segment's number for one of its own.
bool CanShareMemory(xcb_connection_t* connection)
{
    sockaddr_storage address{};
    socklen_t size = sizeof(address);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    return extension != nullptr && extension->present != 0 &&
           getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
           address.ss_family == AF_UNIX;
}

} // namespace

CWindowImage::CWindowImage(const CDisplay& display, Size size)
    : m_display(display), m_canvas{nullptr, size.width, size.height, size.width * Canvas::kBytesPerPixel}
{
    const size_t bytes = static_cast<size_t>(m_canvas.stride) * size.height;
    // A refusal by Share leaves the members as they were, so ordinary memory can take over here.
    if (!CanShareMemory(display.Connection()) || !Share(bytes))
    {
        m_vPixels.resize(bytes);
        m_canvas.pixels = m_vPixels.data();
    }
}

CWindowImage::~CWindowImage()
{
    if (m_uSegment != XCB_NONE)
    {
        // No reply is awaited for the detach, so the flush is what sends it on its way; the
        // process then drops its own mapping.
        xcb_shm_detach(m_display.Connection(), m_uSegment);
        xcb_flush(m_display.Connection());
        shmdt(m_canvas.pixels);
    }
}

bool CWindowImage::Share(size_t bytes)
{
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kOwnerOnly);
    if (id < 0)
    {
        return false;
    }
    void* const address = shmat(id, nullptr, 0);
    // Linux lets the server attach a removed segment, and frees it with its last user, however the process ends.
    shmctl(id, IPC_RMID, nullptr);
    // shmat reports failure as -1, not as null.
    if (reinterpret_cast<intptr_t>(address) == -1)
    {
        return false;
    }

    const xcb_shm_seg_t segment = xcb_generate_id(m_display.Connection());
    // The checked call waits for the server's verdict, since a server may refuse even a local
    // segment. It attaches read-only, as it has no need to write the pixels.
    if (!m_display.Succeeded(xcb_shm_attach_checked(m_display.Connection(), segment, id, 1)))
    {
        shmdt(address);
        return false;
    }
    // Set last, because a segment here tells the destructor that there is something to detach and
    // unmap.
    m_uSegment = segment;
    m_canvas.pixels = static_cast<uint8_t*>(address);
    return true;
}

bool CWindowImage::Put(const Target& target) const
{
    if (m_uSegment == XCB_NONE)
    {
        return PutInStrips(target);
    }
    const auto width = static_cast<uint16_t>(m_canvas.width);
    const auto height = static_cast<uint16_t>(m_canvas.height);
    return m_display.Succeeded(xcb_shm_put_image_checked(m_display.Connection(), target.window, target.context, width,
                                                         height, 0, 0, width, height, 0, 0, target.depth,
                                                         XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_uSegment, 0));
}

bool CWindowImage::PutInStrips(const Target& target) const
{
    xcb_connection_t* const connection = m_display.Connection();
    const size_t requestSize = xcb_get_maximum_request_length(connection) * kRequestWordSize;
    const size_t stride = m_canvas.stride;
    // Without room for one row, the strips would have no rows and the loop below would not
    // advance.
    if (requestSize < kRequestHeadSize + stride)
    {
        return false;
    }

    // With requests of 262140 bytes, a head of 28 and rows of 7680, a strip has 34 rows. An image
    // of 1080 rows then takes 31 full strips and a last one of 26.
    const auto stripRows = static_cast<int>((requestSize - kRequestHeadSize) / stride);
    bool shown = true;
    for (int top = 0; shown && top < m_canvas.height; top += stripRows)
    {
        const int rows = std::min(stripRows, m_canvas.height - top);
        // Waiting for the answer to each strip lets the loop stop at the first that fails.
        shown = m_display.Succeeded(xcb_put_image_checked(
            connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target.window, target.context, m_canvas.width, rows, 0,
            static_cast<int16_t>(top), 0, target.depth, rows * stride, m_canvas.pixels + top * stride));
    }
    return shown;
}

} // namespace FRAMIX
