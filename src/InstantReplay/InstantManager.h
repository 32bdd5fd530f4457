#pragma once

#include "Base/MessageLoop.h"
#include "Common/Guarded.h"
#include "InstantReplay/Clip.h"
#include "InstantReplay/Replay.h"
#include "InstantReplay/StreamBuffer.h"
#include "Runtime/Mutex.h"

namespace BufferPool
{
class CMemBufPool;
}

namespace InstantReplay
{

/// Where a clip begins, and in which format.
struct ClipStart
{
    int64_t timeMs = 0; ///< The shown picture's; 0 if there is none.
    size_t unshown = 0; ///< The bytes that the decoder holds.
    bool convertToMp4 = false;
    /// Asked when all before has been finished. False refuses the start, since the stream has stopped meanwhile.
    std::function<bool()> isPlaying;
};

/// Keeps the newest part of a player's stream, and makes replays, clips and downloads of it. Plays local files, too.
/// Until it is initialised it holds no thread, file or buffer.
///
/// Any thread may call it, and an `int` result is a QVResultCode or the system's error number. Its locks come in this
/// order: the clip lock, the pool's locks, the data lock.
class CInstantManager
{
public:
    /// A clip of a recording that plays through `pool` is fed from there. All three must outlive the manager.
    CInstantManager(CPlayCtrlOwner& owner, const LogContext& log, BufferPool::CMemBufPool& pool);

    /// Finishes the clip, stops the file and frees the buffer. No status follows. Not from a status of its own.
    void Close();

    // ---- The buffer

    /// A buffer that exists already stays as it is.
    [[nodiscard]] bool Init(BufferSettings settings);
    /// Makes the buffer anew. The stream and its clip go on. False, and nothing made, without a buffer.
    [[nodiscard]] bool Reset(BufferSettings settings);
    void UnInit();
    bool IsInit() const { return m_bInit; }
    void SetErrTimeChange(int errTimeChange);

    /// Begins a new stream.
    void InputHead(StreamHeads heads);
    /// Takes a block for the clip and, with `store`, for the buffer. It must get each one before the decoder does, so
    /// that what the decoder has not shown is always the end of what it has.
    void InputData(ByteView block, bool reverse, bool store);
    void ClearBuffer();

    // ---- Replays and files

    /// Plays the last seconds, or the memory block.
    [[nodiscard]] int StartInstantByFile(CReplay::FileStart start, bool again);
    /// Opens all that is buffered, and holds the picture at the start's time.
    [[nodiscard]] int PlayBackFrame(CReplay::FileStart start);
    [[nodiscard]] int StartPlayFile(CReplay::FileStart start, bool again)
    {
        return m_replay.StartPlayFile(std::move(start), again);
    }
    /// Ends any of the three.
    void StopPlayFile() { m_replay.StopPlayFile(); }
    /// What the control and display calls go to meanwhile.
    CFilePlayer& FilePlayer() { return m_replay.FilePlayer(); }

    /// Saves the replay file that plays, and gives the new file's path. A failure leaves no file.
    [[nodiscard]] int DownLoad(const DownLoadFileParam& request, bool convertToMp4, std::string& path);

    // ---- Clips

    /// Clips that start from now on go to `sink`, or to files if it is empty. It is called under the manager's locks,
    /// and perhaps the pool's: it may stop its clip and ask about it, and nothing more.
    void SetDataCallBack(ClipSink sink);
    /// Finishes a clip that is open first.
    [[nodiscard]] int StartClips(const ClipsParam& request, const ClipStart& start);
    /// Returns when the files are complete, without the last `unshown` bytes.
    void StopClips(size_t unshown);
    /// True until a clip's files are complete.
    bool IsClips() const { return m_bClips; }
    std::string GetLastClipVideoFilePath() const { return m_strLastClipPath.Load(); }

private:
    int Handle() const { return m_log.Handle(); }

    // InstantManager.cpp
    [[nodiscard]] bool InitLocked(BufferSettings settings) QV_REQUIRES(m_mutex);
    [[nodiscard]] int StartReplay(CReplay::FileStart start, bool again, bool instant);
    StreamHeads Heads() const;

    // InstantManagerClips.cpp
    bool IsInClipCallBack() const;
    std::unique_ptr<CClip> MakeClip(const ClipsParam& request, bool convertToMp4);
    [[nodiscard]] int OpenClip(std::unique_ptr<CClip> clip, const ClipStart& start, bool withBacklog)
        QV_REQUIRES(m_mtxClip);
    bool HasClip() const QV_EXCLUDES(m_mutex);
    void FinishEndedClip();
    void FinishClip(size_t unshown) QV_REQUIRES(m_mtxClip);
    void ReportClipEnd(ClipEnd reason);
    void PostClipJob(std::function<void()> job);

    CPlayCtrlOwner& m_owner;
    const LogContext& m_log;
    BufferPool::CMemBufPool& m_pool;

    /// The clip lock: lets clips start and finish one at a time. No feeder and no status holds it.
    CMutex m_mtxClip{ELockRank::Clip};
    /// The data lock: held for the whole of a block, and guards the buffer and the clip's writes.
    mutable CMutex m_mutex{ELockRank::ReplayData};
    CStreamBuffer m_buffer QV_GUARDED_BY(m_mutex);
    std::unique_ptr<CClip> m_pClip QV_GUARDED_BY(m_mutex); ///< Changed under both locks.

    /// Changed under the data lock; IsInit reads it without one.
    std::atomic<bool> m_bInit = false;
    /// Changed under the clip lock; IsClips reads it without one.
    std::atomic<bool> m_bClips = false;
    Guarded<std::string> m_strRingFolder;
    Guarded<ClipSink> m_dataCallBack;
    Guarded<std::string> m_strLastClipPath;

    CReplay m_replay;
    /// Finishes a clip that has ended itself, and raises the clips' statuses. It runs from the first such job on.
    Base::CMessageLoopBase m_clipJobs{"qv-clip-end"};
};

} // namespace InstantReplay
