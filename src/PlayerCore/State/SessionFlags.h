#pragma once

#include "Common/Modes.h"
#include "PlayerCore/BackgroundTask.h"
#include "PlayerCore/State/ControlState.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <cstdint>

namespace QuorvidPluginManager
{

/// Where the player stands between a start and a stop. The atomic flags are read without the control lock by the
/// intake, the feed, the status hub, the key thread and the host's queries.
struct SessionFlags : virtual ControlState
{
    std::atomic<bool> stream_play_status = false;        ///< A stream was started and not stopped.
    std::atomic<bool> bIsStartStream = false;            ///< That stream only goes to the host and has no window.
    std::atomic<bool> m_bIsDecode = true;                ///< Blocks go on to the decoder.
    std::atomic<bool> m_bIsClosing = false;              ///< The player is being destroyed: nothing starts the decoder.
    bool m_bTraceBegun QV_GUARDED_BY(m_control) = false; ///< The last start began a trace, which the stop ends.
    std::atomic<int> m_StreamMode = -1;                  ///< The request's QVStreamMode.
    int m_iProtocolType QV_GUARDED_BY(m_control) = 0;    ///< The stream's transport.
    std::atomic<int> device_type = 0;                    ///< The stream's vendor, from its head.
    std::atomic<PlayFileStatus> playFile_status = PlayFileStatus::None;
    std::atomic<uint32_t> m_dwStartTick = 0; ///< When the stream was started.

    /// The decoder plays. A stop clears it through MarkDecoderStopped, so that a late report cannot set it again.
    std::atomic<bool> m_bPlay = false;
    CMutex m_mtxPlay{ELockRank::DecoderPlay}; ///< Makes one step of reading m_bDecoderStarted and setting m_bPlay.
    bool m_bDecoderStarted QV_GUARDED_BY(m_mtxPlay) = false; ///< The decoder was started since the last stop.

    std::atomic<bool> m_bPlayHandleSet = false;           ///< The host has given a window since the start.
    CBackgroundTask m_thWaitPlayHandle{"qv-window-wait"}; ///< Stops a live stream that gets none.
};

} // namespace QuorvidPluginManager
