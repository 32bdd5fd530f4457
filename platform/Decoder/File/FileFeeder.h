#pragma once

#include "Decoder/Engine/Playback.h"
#include "Decoder/File/FileIndex.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <functional>

namespace FRAMIX
{

/// Feeds a file's frames to a playback, on a thread of its own: from any GOP, in either direction. Thread-safe.
class CFileFeeder
{
public:
    ~CFileFeeder();

    /// Once. Reads the whole file, to know its GOPs. Answers 0 or the code.
    [[nodiscard]] int Open(const std::string& path, const std::string& key);
    const CFileIndex& Index() const { return *m_index; }

    /// Once, after `Open`. False if there is no thread to be had.
    [[nodiscard]] bool Start(std::shared_ptr<CPlayback> playback);
    /// Clears the playback, lets `prepare` say where in the new data it begins, and feeds it from the GOP at that time.
    void FeedFrom(int64_t timeMs, Direction direction, const std::function<void()>& prepare);

private:
    struct Job
    {
        uint64_t number = 0;
        size_t gop = 0;
        Direction direction = Direction::Forward;
    };

    void Run();

    // These answer false once the job has been replaced.
    [[nodiscard]] bool FeedForward(const Job& job);
    [[nodiscard]] bool FeedBackward(const Job& job);
    [[nodiscard]] bool FeedFrame(const Job& job, size_t gop, CodedFrame frame);
    [[nodiscard]] bool Feed(const Job& job, InputBatch batch);

    CClipFile m_file;
    std::unique_ptr<CFrameSource> m_pSource;
    std::optional<CFileIndex> m_index;
    std::shared_ptr<CPlayback> m_pPlayback;

    CMutex m_mtxJob{ELockRank::FileJob}; ///< Guards the next two, and comes before the pipeline's lock.
    Job m_job QV_GUARDED_BY(m_mtxJob);
    bool m_bEnding QV_GUARDED_BY(m_mtxJob) = false;
    CConditionVariable m_cvJob;

    XRT_Thread m_thread;
};

} // namespace FRAMIX
