#pragma once

#include <atomic>

namespace QuorvidPluginManager
{

inline constexpr char kPlayStatusRefusal[] = " is Fails!, bPlay Status False.";

/// The words with which a display call logs its outcome, after its name.
struct DisplayWording
{
    const char* success = "is Success!";
    const char* failure = "is Fails!";
};

/// How the picture is shown. Each member is atomic: the display calls use them with no lock held.
struct View
{
    std::atomic<int> m_iWndWidth = 1280;
    std::atomic<int> m_iWndHeight = 720;
    std::atomic<bool> m_bDigitalZoom = false;
    std::atomic<int> m_iRotateRegionNum = 0;
    std::atomic<int> m_iRotateType = -1;
};

} // namespace QuorvidPluginManager
