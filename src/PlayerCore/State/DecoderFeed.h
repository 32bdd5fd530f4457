#pragma once

#include "Common/Guarded.h"
#include "PlayerCore/BackgroundTask.h"
#include "PlayerCore/PlayCtrlParam.h"
#include "PlayerCore/StreamHead.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace QuorvidPluginManager
{

/// What the decoder was started with, and is to be started with. Each member guards itself: the feed, the intake and
/// the host's queries use them under different locks or none.
struct DecoderFeed
{
    /// The feed lock: keeps the intake, the pool's output and a decode-process restart from feeding at once.
    /// It is held while input is blocked in the decoder, so no stop takes it.
    CMutex m_mtxFeed{ELockRank::Feed};

    Guarded<PlayCtrlParam> playctrl_param_object;

    Guarded<CStreamHead> m_szStreamHead;     ///< As it was received.
    Guarded<CStreamHead> m_szDecodeHead;     ///< As the decoder gets it.
    Guarded<CStreamHead> m_szStartedHead;    ///< As it was when the decoder was last started or spared a restart.
    std::atomic<uint64_t> m_hStartedWnd = 0; ///< The window that the running decoder was given.

    // What the head says.
    Guarded<std::string> m_uDecodeId;
    std::atomic<uint16_t> m_uVideoFormat = 0;
    std::atomic<uint16_t> m_uAudioFormat = 0;
    std::atomic<uint16_t> m_SystemFormat = 0;

    // What the decoder says once a stream's data flows.
    std::atomic<uint32_t> m_uDecodeType = 0;
    std::atomic<uint32_t> m_uDisplayType = 0;

    std::atomic<int> m_RemberSeekSecretKeyType = -1; ///< 1 after a start with key type "128", 2 after "256".

    CBackgroundTask m_thCheckDecoderBuffer{"qv-end-check"}; ///< Reports the end of a stream whose decoder does not.
};

} // namespace QuorvidPluginManager
