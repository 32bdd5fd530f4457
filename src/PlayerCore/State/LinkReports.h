#pragma once

#include "Common/Guarded.h"
#include "PlayerCore/State/HostCallbacks.h"

#include <atomic>

namespace QuorvidPluginManager
{

/// The player's share in the link-quality and play-quality reports. Each member guards itself.
struct LinkReports
{
    Guarded<HostCallback<QVLQMDataFunc>> m_lqmCallBack;

    std::atomic<bool> m_bIsFinishFirstSend = false; ///< This stream's first-screen report has been sent.
    std::atomic<bool> m_bSendecodeInfo = false;
    std::atomic<bool> m_bSendQualieyInfo = false;
};

} // namespace QuorvidPluginManager
