#pragma once

#include "Common/Guarded.h"

#include <atomic>
#include <string>

namespace QuorvidPluginManager
{

/// What a recorded stream's source can do. Each member guards itself: the source's messages set them with no lock held.
struct Capabilities
{
    std::atomic<int> m_iOptimizeCapability = -1; ///< What the URL's mark says: a QVOptimizeType, or -1.
    std::atomic<bool> m_bOptimize_mode = false;  ///< The server controls speed and position.
    std::atomic<bool> m_bStreamSeekable = false;
    std::atomic<int> m_iReverseAbility = -1; ///< 0 when it cannot play backward, -1 when unknown.
    Guarded<std::string> m_strPlayFormType;
    Guarded<std::string> m_strOriginalHeader; ///< The head that the stream was stored with.
};

} // namespace QuorvidPluginManager
