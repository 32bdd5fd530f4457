#pragma once

#include "Common/Guarded.h"
#include "LinkQuality/LinkResultFilter.h"
#include "LinkQuality/PlayQuality.h"
#include "LinkQuality/SessionKey.h"
#include "PlayerCore/State/HostCallbacks.h"
#include "Runtime/Mutex.h"

#include <atomic>

namespace QuorvidPluginManager
{

/// The player's share in the link-quality and play-quality reports. Each member guards itself: a KLS server's messages
/// and the reports use them with no lock held.
struct LinkReports
{
    /// The link-quality lock: held while a result is sampled and filtered, and while the filter begins anew. A source's
    /// messages never take it, since a stop waits for them.
    CMutex m_mtxLinkQuality{ELockRank::LinkQuality};
    CHostCallbackSlot<QVLQMDataFunc> m_lqmCallBack;

    const LQM_PROCESS::SessionKey m_uSessionKey = LQM_PROCESS::NewSessionKey();
    Guarded<std::string> m_strLqmRequest; ///< What the link tool was asked, to end the session with.
    std::atomic<int> m_iLqmCycle = 2;     ///< Seconds between two measurements.
    Guarded<LQM_PROCESS::CLinkResultFilter> m_linkResults;
    Guarded<LQM_PROCESS::CPlayQuality> m_playQuality;

    std::atomic<bool> m_bIsFinishFirstSend = false; ///< This stream's first-screen report has been sent.
    std::atomic<bool> m_bSendecodeInfo = false;     ///< The server wants the decoder's figures.
    std::atomic<bool> m_bSendQualieyInfo = false;   ///< The server wants play-quality reports.
};

} // namespace QuorvidPluginManager
