#pragma once

#include "Common/Guarded.h"

#include <atomic>
#include <string>

namespace QuorvidPluginManager
{

inline constexpr char kDefaultSecretKeyType[] = "128";
inline constexpr int kDefaultNetworkPerformance = 6;
inline constexpr int kDefaultStreamBufferSize = 0x500000;

/// What the host has configured. It takes effect with the next start that reads it. Each member guards itself: the
/// host's setters write them with no lock held.
struct Settings
{
    // The sources.
    std::atomic<int> stream_timeout = -1;  ///< Seconds; -1 leaves it to the source.
    std::atomic<int> m_iReconnectMode = 0; ///< Serves one live start from a device.
    std::atomic<int> m_iEnableKwomoMsgCallback = 0;
    std::atomic<int> m_iKwomoPlaybackSearchType = 1;
    std::atomic<int> m_iCloudDownLoadNoHead = 0;
    std::atomic<int> m_DualStreamType = 0;
    std::atomic<int> m_DualPicStreamType = 0;
    std::atomic<int> m_iRateIntervalTime = 2; ///< Seconds between two samples of the stream rate.

    // Secrets, which never reach the log.
    Guarded<std::string> token_value;
    Guarded<std::string> m_strHttpAuthorization; ///< Serves one start.
    Guarded<std::string> m_PicUserName;
    Guarded<std::string> m_PicPassword;
    Guarded<std::string> m_strSetRecordEncryptKey;

    // The decoder.
    std::atomic<int> m_iDecoderBufferSize = 0x200000;
    std::atomic<int> network_perfor_value = kDefaultNetworkPerformance;
    std::atomic<int> m_iDelayPlayTime = 0;
    std::atomic<int> m_iErrorConcealmentLevel = 0;
    std::atomic<int> m_iDisplayErrorRate = 30;
    std::atomic<int> m_iAutoRefreshPlayThreshold = -1;
    std::atomic<int> m_iDeviceType = 0; ///< The setting "DeviceType"; the stream's vendor is device_type.
    std::atomic<int> m_iForcedMode = 0;
    std::atomic<int> m_iDecodeEngine = 0;
    std::atomic<int> m_iDisplayEngine = 3;
    std::atomic<int> m_iSetDecodeEngine = -1; ///< The engine that the host asked for.
    Guarded<std::string> m_strSecretKeyType{kDefaultSecretKeyType};
    Guarded<std::string> m_strFontPath;

    // Recorded play.
    std::atomic<int> m_bSmootchSwitchMode = 0; ///< Seamless switches: 1 on, 0 off, -1 not set.
    std::atomic<int> m_iTimeCorrection = 1;
    std::atomic<int> m_iStreamBufferSize = kDefaultStreamBufferSize;
    Guarded<std::string> m_strBufferStreamPath;

    // Instant replay.
    std::atomic<bool> is_enable_instant = true;
    std::atomic<int> instant_buffer_size = 0;   ///< Bytes; 0 while a time window is kept.
    std::atomic<int> instant_fix_time = 30;     ///< Seconds; 0 while a memory block is kept.
    std::atomic<int> m_iConvertToMP4Format = 0; ///< Whether clips are converted to MP4.
};

} // namespace QuorvidPluginManager
