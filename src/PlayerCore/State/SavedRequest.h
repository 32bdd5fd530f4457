#pragma once

#include "Common/Guarded.h"
#include "Common/RequestDefaults.h"
#include "PlayerCore/State/ControlState.h"
#include "quorvid/types.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace QuorvidPluginManager
{

inline constexpr int64_t kMsPerSecond = 1000;

/// What the host has set for later re-takes, with copies of the texts that the record points to.
struct PendingReTake
{
    ReTakeStreamParam record;
    std::optional<std::string> url;
    std::optional<std::string> id;
};

/// The request of the running playback, which re-takes start from.
struct SavedRequest : virtual ControlState
{
    // One of the three records is valid. Its URL or identifier is m_szUrl, and its range
    // the one below: a restart puts both into a copy.
    QVBackStreamParam m_playBackParam QV_GUARDED_BY(m_control) = kDefaultBackStreamParam;
    QVBackCloudParam m_cloudPlayBackParam QV_GUARDED_BY(m_control) = kDefaultBackCloudParam;
    KwomoPlayBackParam m_kwomoPlayBackParam QV_GUARDED_BY(m_control) = kDefaultKwomoPlayBackParam;
    std::string m_szUrl QV_GUARDED_BY(m_control);
    /// The HTTP authorisation that the start was made with; a secret.
    std::string m_strStartAuthorization QV_GUARDED_BY(m_control);
    std::string m_pBeginTime QV_GUARDED_BY(m_control); ///< The open range.
    std::string m_pEndTime QV_GUARDED_BY(m_control);

    // Each of these guards itself: the intake, the sources' messages and the host's setters use them without the lock.
    Guarded<std::optional<PendingReTake>> m_pendingReTake;
    Guarded<std::string> m_strTimeZone{"+08:00"};           ///< The zone of the host's times; empty means UTC.
    std::atomic<int> m_iTimeType = -1;                      ///< The form of the host's time texts.
    int64_t m_tmStartTimeSave QV_GUARDED_BY(m_control) = 0; ///< The open range in milliseconds.
    int64_t m_tmEndTimeSave QV_GUARDED_BY(m_control) = 0;
    bool m_bClearDecoderBufferSave QV_GUARDED_BY(m_control) = true;
    std::atomic<bool> m_bIsOutOfTime = false; ///< The host has set new times for the next re-take.
    /// The source was opened anew with a part of the range only.
    bool m_bRangeNarrowed QV_GUARDED_BY(m_control) = false;
    std::atomic<bool> m_bIsSmsUrl = false;
    std::atomic<bool> m_bUrlHasSeekTime = false;

    // How far the device's clock is off, in seconds.
    std::atomic<int> m_timeErr = 0;
    std::atomic<int> m_iFirstFrameTimeErr = 0;
    std::atomic<int> m_iErrTimeChange = -1; ///< The host's tolerance; -1 is none.
};

} // namespace QuorvidPluginManager
