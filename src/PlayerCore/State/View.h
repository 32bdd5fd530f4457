#pragma once

#include <atomic>

namespace QuorvidPluginManager
{

/// How the picture is shown. Each member is atomic.
struct View
{
    std::atomic<int> m_iWndWidth = 1280;
    std::atomic<int> m_iWndHeight = 720;
    std::atomic<bool> m_bDigitalZoom = false;
    std::atomic<int> m_iRotateRegionNum = 0;
    std::atomic<int> m_iRotateType = -1;
};

} // namespace QuorvidPluginManager
