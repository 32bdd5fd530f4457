#pragma once

#include <atomic>
#include <cstdint>

namespace QuorvidPluginManager
{

/// The fetching of pictures, as a drag along the time line does it. Each member is atomic.
struct PictureSession
{
    std::atomic<int> m_iTransMode = -1;
    std::atomic<bool> m_bPictrueMode = true; ///< No picture session is open.
    std::atomic<bool> m_isClearBuf = true;
    std::atomic<int64_t> m_tPictureLast = 0; ///< The time of the last fetched picture, in seconds.

    // The GOP that was fetched last, in milliseconds.
    std::atomic<int64_t> m_tPicStartTime = 0;
    std::atomic<int64_t> m_tPicEndTime = 0;
    std::atomic<bool> m_bPicInGop = false;
};

} // namespace QuorvidPluginManager
