#pragma once

#include "Common/PlayCtrlOwner.h"
#include "InstantReplay/FilePlayer.h"
#include "InstantReplay/NewFile.h"
#include "Runtime/Mutex.h"

namespace InstantReplay
{

/// Plays one file at a time for a player: one of the host's, or a replay file, which it writes and removes again. It
/// tells the player how that goes.
///
/// Any thread may call it, also from those statuses. It is the player who keeps its starts in order.
class CReplay final : private FRAMIX::CLocalFilePlayStateCallBack
{
public:
    using FileStart = PlayModuleFile::FileStart;

    CReplay(CPlayCtrlOwner& owner, const LogContext& log);

    /// With `again`, the file begins anew a second after each end. Answers QV_OK or the file player's code.
    [[nodiscard]] int StartPlayFile(FileStart start, bool again);
    /// The same for a replay file, whose name begins with `name`. It lies beside the plug-in, or with the ring files
    /// if it cannot. A failed write answers its own code. After any failure there is no file.
    [[nodiscard]] int StartReplayFile(FileStart start, bool again, const char* name, const std::string& ringFolder,
                                      const FileContent& content);
    void StopPlayFile();
    /// Stops for good. When it returns, no status is being reported and none follows.
    void Close();

    /// The player of the file that was started last.
    CFilePlayer& FilePlayer() { return m_iPlayFileDeviceType == QVDeviceType_Zvx ? m_ownFormat : m_dahuaFormat; }
    /// Empty unless a replay file plays.
    std::string ReplayFilePath() const;

private:
    void UpdateLocalFilePlayState(int state, int code, std::string text) override;
    void UpdateLocalFilePlayStateEx(int state, int code, std::string text) override;
    void RemoveReplayFile();
    bool LingerAtEnd();
    void CallBackErrorInfo(int status, int code, std::string text);

    CPlayCtrlOwner& m_owner;
    const LogContext& m_log;

    CMutex m_mtxReport{ELockRank::ReplayReport}; ///< Held across a status.
    bool m_bClosed QV_GUARDED_BY(m_mtxReport) = false;

    mutable CMutex m_mtxFile{ELockRank::ReplayFile};
    std::string m_strPlayFile QV_GUARDED_BY(m_mtxFile);
    bool m_bReplayAgain QV_GUARDED_BY(m_mtxFile) = false;
    uint64_t m_uStops QV_GUARDED_BY(m_mtxFile) = 0;
    CConditionVariable m_cvStopped;

    /// FilePlayer reads it without a lock.
    std::atomic<int> m_iPlayFileDeviceType = QVDeviceType_Zvx;
    // The last members: their destructors wait for the state callbacks, which use the others.
    CFilePlayer m_ownFormat;
    CFilePlayer m_dahuaFormat;
};

} // namespace InstantReplay
