#pragma once

#include "Runtime/File.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <string>

/// The process-wide settings of "QuorvidPluginManager.ini", which explains each; and, as an object, one player's
/// whole-stream dump. Any thread may call all of it.
class CVpConfig
{
public:
    /// Written under the file's lock, and read without one by any thread.
    using Setting = std::atomic<int>;
    static constexpr int kNotSet = -1;
    static constexpr int kStreamControlNotSet = -2;
    /// Values of `m_iIsqualityAnalys`.
    static constexpr int kAnalyseAlways = 1;
    static constexpr int kAnalyseWithFirstScreen = 2;
    /// Values of `m_iMediaConfig`.
    static constexpr int kReportPlayQuality = 1;
    static constexpr int kReportFirstScreenToo = 2;

    static inline Setting m_iUdpMinPort = kNotSet;
    static inline Setting m_iUdpMaxPort = kNotSet;
    static inline Setting m_iTcpMinPort = kNotSet;
    static inline Setting m_iTcpMaxPort = kNotSet;
    static inline Setting m_iIsOpenStreamControl = kStreamControlNotSet;
    static inline Setting m_iIsDistributionOptimize = 0;
    static inline Setting m_iIsWriteWholeStream = 0;

    static inline Setting m_iZvxDecode = kNotSet;
    static inline Setting m_iReStartDpIsOpen = 0;
    static inline Setting m_iIsOpenConfig_RealAdapt = kNotSet;
    static inline Setting m_iIsOpenConfig_PlayBackAdapt = kNotSet;
    static inline Setting s_iTimeCorrection = kNotSet;
    static inline Setting s_iFrameDrag = kNotSet;

    static inline Setting m_iIsConvertMP4 = kNotSet;
    static inline Setting m_iInstanceType = 0;
    static inline Setting m_iValue = 0;

    static inline Setting m_iIsOpenLQM = 0;
    static inline Setting m_iIsqualityAnalys = 0;
    static inline Setting m_iIsOpenConfig_sendDelaydata = 0;
    static inline Setting m_iMediaConfig = 0;
    static inline Setting m_qualityAnalys_cycleTime = 0;

    /// Set once any player has received data. Set and read without a lock.
    static inline std::atomic<bool> m_bIsTimeBegin = false;

    /// Takes in the folder's file. What it does not name, or all when there is none, gets its default.
    static void ReadConfigFile(const std::string& folder);
    /// A server's word on `m_qualityAnalys_cycleTime` and `m_iMediaConfig`. From then on it holds over the file.
    static void UpdateQualityAnalysTime(int cycle, int mediaConfig);

    /// The thread that reads the file again whenever it has changed.
    static void WriteStreamOrLogCreateThread(const std::string& folder);
    static void WriteStreamOrLogDelThread();
    static bool GetIsThread();

    CVpConfig();
    ~CVpConfig();

    /// Makes the names of this player's next dump files begin with `logPrefix`. False while the dump is off.
    [[nodiscard]] bool GetMp4FileName(const std::string& logPrefix);
    /// Whether the present file has begun, so that it takes no head any more.
    bool GetIsExistHead() const { return GetFileHandle() != nullptr; }
    /// Adds a head or a data block while the dump is on. A file lies beside the log, and holds one head and then the
    /// stream as it was received.
    void WriteMp4File(int dataType, const void* data, size_t size);
    /// Null while no file is open.
    const XRT_File* GetFileHandle() const;
    /// The next write begins a new file. 0, or the system's error number.
    [[nodiscard]] int CloseMp4File();
    static void CloseAllMp4File();

private:
    void BeginFile() QV_REQUIRES(m_mtxDump);
    void Append(const void* data, size_t size) QV_REQUIRES(m_mtxDump);

    mutable CMutex m_mtxDump{ELockRank::ConfigDump};
    std::string m_strName QV_GUARDED_BY(m_mtxDump) = "stream";
    std::string m_strHead QV_GUARDED_BY(m_mtxDump);
    XRT_File m_file QV_GUARDED_BY(m_mtxDump);
    bool m_bFailed QV_GUARDED_BY(m_mtxDump) = false; ///< Nothing more is tried until the next close.
};
