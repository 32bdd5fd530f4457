#pragma once

#include "PlayerCore/Hold/Hold.h"

#include <atomic>
#include <cstdint>

namespace QuorvidPluginManager
{

/// How the host wants the picture to move.
struct PlayState
{
    /// The pause and frame mode, changed only by JudgeMode: by the operations, the group's calls on their members, the
    /// intake and the status hub alike. What reads two of its fields reads them from one snapshot.
    CHold m_hold;
    std::atomic<int> m_iDecodeType = 0;     ///< Which frames are decoded.
    std::atomic<int64_t> m_tSwitchTime = 0; ///< Where the last start, seek or turn was to begin, in ms.
};

} // namespace QuorvidPluginManager
