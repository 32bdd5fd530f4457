#pragma once

#include "Runtime/Clock.h"
#include "Runtime/HostCounters.h"

#include <functional>

namespace LQM_PROCESS
{

/// Where the host monitor takes its figures from: this machine, unless a test says otherwise.
struct HostProbe
{
    std::string root; ///< The folder that holds /proc and /sys.
    std::function<std::optional<std::vector<XRT_Adapter>>()> adapters = XRT_GetAdapterInfo;
    std::function<int64_t()> tick = XRT_GetTimeTick64;
};

} // namespace LQM_PROCESS
