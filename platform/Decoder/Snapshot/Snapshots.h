#pragma once

#include "Decoder/Engine/PlayObserver.h"
#include "Decoder/Snapshot/SnapshotParam.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace FRAMIX
{

/// Saves pictures, one at a time or in series. Series are written by a thread that lives as long as one of them does.
class CSnapshots final : public CPlayObserver
{
public:
    /// Gives what is to be saved just now, or nothing if that is gone.
    using Capture = std::function<std::optional<Picture>()>;

    ~CSnapshots() override { OnStop(); }

    /// Saves the first picture, and answers 0 and its path, or an `ErrorCode`. A series ends early when its picture is
    /// gone, when a file cannot be written, and at the stop.
    [[nodiscard]] int Take(const SnapshotParam& param, const Capture& capture, std::string& path);

    /// Waits while the files are far behind, so that a series of successive frames leaves none out.
    void OnShown(const Picture& picture) override;
    /// Returns when the pictures that have been taken are written.
    void OnStop() override;

private:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::time_point kNever = Clock::time_point::max();

    struct Series
    {
        SnapshotParam param;
        Capture capture;
        // These change, under `m_mtxSeries`.
        int left = 0;
        Clock::time_point due;  ///< `kNever` for successive frames.
        int64_t lastTimeMs = 0; ///< Of the picture taken last.
    };

    using SeriesPtr = std::shared_ptr<Series>;

    struct Shot
    {
        SeriesPtr series;
        Picture picture;
    };

    void Run();
    void Shoot(SeriesPtr series) QV_REQUIRES(m_mtxSeries);
    void WriteNext() QV_REQUIRES(m_mtxSeries);
    /// Writes the shot's file with `m_mtxSeries` given back meanwhile. Answers 0 or the code.
    [[nodiscard]] int SaveUnlocked(const Shot& shot) QV_REQUIRES(m_mtxSeries);

    CMutex m_mtxThread{
        ELockRank::SnapshotThread}; ///< Keeps a series from beginning while the stop waits for the thread.

    CMutex m_mtxSeries{ELockRank::SnapshotSeries}; ///< Guards the members below. It is held during a capture.
    CConditionVariable m_cvChanged;
    std::vector<SeriesPtr> m_vSeries QV_GUARDED_BY(m_mtxSeries);
    std::deque<Shot> m_dShots QV_GUARDED_BY(m_mtxSeries);
    bool m_bRunning QV_GUARDED_BY(m_mtxSeries) = false;
    XRT_Thread m_thread;
};

} // namespace FRAMIX
