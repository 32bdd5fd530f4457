#pragma once

#include "Common/Guarded.h"

#include <atomic>
#include <string>

namespace QuorvidPluginManager
{

/// The watermark that is burnt into the stream. Each member guards itself.
struct Watermark
{
    Guarded<std::string> m_strWaterConfig; ///< JSON; empty means no watermark.
    std::atomic<int> m_iWaterOpt = 0;
};

} // namespace QuorvidPluginManager
