/*
 * Saves single pictures on the caller's thread and continues series on a thread of their own. Take
 * saves the first picture itself and then enters the series in `m_vSeries`; later pictures are
 * captured by OnShown for successive frames, or by Run when a timed series is due, and queue in
 * `m_dShots` until Run writes them. Captures happen under `m_mtxSeries`, while Run's file writing
 * gives it back. Where both locks are needed, `m_mtxThread` is taken first.
 */
#include "Decoder/Snapshot/Snapshots.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Decoder/Codes.h"
#include "Decoder/Render/Painter.h"
#include "Decoder/Snapshot/ImageFile.h"
#include "Runtime/File.h"
#include "Runtime/Mutex.h"
#include "quorvid/effect_types.h"

#include <algorithm>
#include <ctime>

namespace FRAMIX
{
namespace
{

// Bounds the memory that queued pictures take up: OnShown waits at this count.
constexpr size_t kMostShotsWaiting = 16;

/// "folder/area_name_20240101T120000.040Z", without the names that are empty.
std::string StemOf(const SnapshotParam& param, int64_t timeMs)
{
    // A time before 1970 becomes 0. For example, 1704110400040 splits into 1704110400 seconds,
    // which is noon on 1 January 2024, and 40 ms.
    const auto [seconds, ms] = std::lldiv(std::max<int64_t>(timeMs, 0), 1000);
    const std::time_t time = seconds;
    std::tm utc{};
    gmtime_r(&time, &utc);

    std::string stem = param.folder + (param.folder.ends_with('/') ? "" : "/");
    for (const std::string& name : {param.areaName, param.pictureName})
    {
        stem += name.empty() ? "" : name + "_";
    }
    return stem + Base::Format("%04d%02d%02dT%02d%02d%02d.%03lldZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                               utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

// A rectangle with no width or no height, such as left and right both 0.3, is treated as if none
// was given. The bounds are ignored in the other modes, so stale values there do not make Take
// refuse the request.
Area AreaOf(const SnapshotParam& param)
{
    const bool isEmpty = param.left == param.right || param.top == param.bottom;
    return param.mode != QV_SNAP_RECTANGLE || isEmpty ? Area() : Area{param.left, param.top, param.right, param.bottom};
}

[[nodiscard]] int Save(const Picture& picture, const SnapshotParam& param, std::string& path)
{
    if (XRT_CreateFolders(param.folder) != 0)
    {
        return kErrorWriteFile;
    }
    return SaveImage(Crop(picture, AreaOf(param)), param.saveType, StemOf(param, picture.timeMs), path);
}

/// Saves what `capture` gives just now, and answers 0 or the code, and on 0 the picture's time in `timeMs`.
[[nodiscard]] int SaveCaptured(const CSnapshots::Capture& capture, const SnapshotParam& param, std::string& path,
                               int64_t& timeMs)
{
    const std::optional<Picture> picture = capture();
    if (!picture)
    {
        return kErrorNoPicture;
    }
    // Handed over before saving, while the captured picture is at hand; Take needs it to tell the
    // next frame from this one.
    timeMs = picture->timeMs;
    return Save(*picture, param, path);
}

} // namespace

int CSnapshots::Take(const SnapshotParam& param, const Capture& capture, std::string& path)
{
    if (param.folder.empty() || !param.HasValidMode() || !param.HasPlainNames() || !AreaOf(param).IsValid() ||
        param.saveType < QV_SNAP_JPEG || param.saveType > QV_SNAP_D3D_BMP)
    {
        return kErrorParameter;
    }
    const CScopedLock control(m_mtxThread);
    // A series of one picture is over after the first save, so it needs no thread.
    const bool goesOn = (param.mode == QV_SNAP_SERIES || param.mode == QV_SNAP_SUCCESSIVE) && param.times > 1;
    if (!goesOn)
    {
        int64_t timeMs = 0;
        return SaveCaptured(capture, param, path, timeMs);
    }

    // No frame is let by until the series is in place, with the first file saved under the plainest name.
    const CScopedLock lock(m_mtxSeries);
    // The new thread has to wait for `m_mtxSeries`, so it cannot find both lists empty and quit
    // before the series is entered. If the first save fails, it finds them empty and ends by
    // itself.
    m_bRunning = m_bRunning || m_thread.Start("qv-snapshots", [this] { Run(); });
    if (!m_bRunning)
    {
        return kErrorResource;
    }
    const Clock::time_point now = Clock::now();
    int64_t firstMs = 0;
    const int code = SaveCaptured(capture, param, path, firstMs);
    if (code == 0)
    {
        const bool timed = param.mode == QV_SNAP_SERIES;
        // Counted from before the first save, so that the time spent writing does not lengthen the
        // first interval.
        const Clock::time_point due = timed ? now + std::chrono::milliseconds(param.intervalMs) : kNever;
        // The first picture is already saved: of 5 times, 4 are left.
        m_vSeries.push_back(std::make_shared<Series>(Series{param, capture, param.times - 1, due, firstMs}));
        m_cvChanged.notify_all();
    }
    return code;
}

void CSnapshots::OnShown(const Picture& picture)
{
    CUniqueLock lock(m_mtxSeries);
    m_cvChanged.wait(lock, [this]() QV_REQUIRES(m_mtxSeries) { return m_dShots.size() < kMostShotsWaiting; });
    // Goes through a copy, because Shoot may erase the series from `m_vSeries` in mid-loop.
    for (const SeriesPtr& series : std::vector(m_vSeries))
    {
        // Timed series are left to Run. Comparing times keeps a picture that is shown again, or
        // was saved by Take, from being saved twice.
        if (series->due == kNever && series->lastTimeMs != picture.timeMs)
        {
            Shoot(series);
        }
    }
}

void CSnapshots::OnStop()
{
    const CScopedLock control(m_mtxThread);
    {
        // The lock ends with this block, since Run needs it to finish and Join would otherwise
        // wait forever. Queued shots are kept, and Run writes them before it ends.
        const CScopedLock lock(m_mtxSeries);
        m_vSeries.clear();
        m_cvChanged.notify_all();
    }
    m_thread.Join();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): it may be the very element that is erased.
void CSnapshots::Shoot(SeriesPtr series)
{
    const std::optional<Picture> picture = series->capture();
    if (picture)
    {
        series->lastTimeMs = picture->timeMs;
        m_dShots.push_back({series, *picture});
    }
    // The count goes down only for a picture that was captured. An erased series lives on in its
    // queued shots, which still need its parameters.
    if (!picture || --series->left == 0)
    {
        std::erase(m_vSeries, series);
    }
    m_cvChanged.notify_all();
}

void CSnapshots::Run()
{
    CUniqueLock lock(m_mtxSeries);
    while (!m_vSeries.empty() || !m_dShots.empty())
    {
        // This is the end iterator when there are no series, but then shots are waiting and it is
        // not dereferenced. Since `kNever` is the latest time there is, a timed series comes
        // before successive ones.
        const auto next = std::ranges::min_element(m_vSeries, {}, [](const SeriesPtr& series) { return series->due; });
        if (!m_dShots.empty())
        {
            WriteNext();
        }
        else if (const Clock::time_point due = (*next)->due; due == kNever)
        {
            // A wake-up without cause does no harm, as the loop looks at everything afresh.
            m_cvChanged.wait(lock);
        }
        else if (due > Clock::now())
        {
            m_cvChanged.wait_until(lock, due);
        }
        else
        {
            // Pictures that are overdue are not made up for in a burst.
            (*next)->due = std::max(due + std::chrono::milliseconds((*next)->param.intervalMs), Clock::now());
            // The due time is moved on first, as Shoot may erase the series and leave `next`
            // stale. With an interval of 1 s, a picture due at 10 s but reached at 13.5 s is
            // followed by one more at once, and then by one at 14.5 s.
            Shoot(*next);
        }
    }
    // Cleared under the same lock that found both lists empty, so a later Take knows that it must
    // start a thread.
    m_bRunning = false;
}

void CSnapshots::WriteNext()
{
    // Taken out of the queue before the lock is given back, because others may add to the queue
    // during the writing.
    const Shot shot = std::move(m_dShots.front());
    m_dShots.pop_front();
    m_cvChanged.notify_all();

    if (const int code = SaveUnlocked(shot); code != 0)
    {
        LOG_WARN(code, "A series of snapshots in %s ends early.", shot.series->param.folder.c_str());
        // No new pictures are taken for the series, but shots of it that are already queued are
        // still tried.
        std::erase(m_vSeries, shot.series);
    }
}

int CSnapshots::SaveUnlocked(const Shot& shot)
{
    // The lock is back when this returns. Reading the parameters meanwhile is fine, since they do
    // not change once the series is entered.
    const CScopedUnlock unlocked(m_mtxSeries);
    std::string path;
    return Save(shot.picture, shot.series->param, path);
}

} // namespace FRAMIX
