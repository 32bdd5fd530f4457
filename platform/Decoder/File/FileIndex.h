#pragma once

#include "Decoder/File/FrameSource.h"

#include <vector>

namespace FRAMIX
{

/// Where a file's GOPs lie, and when its pictures are shown.
///
/// A clip that was recorded across a seek may go back in time. It is played on a line that always rises: such a GOP is
/// shifted to follow the one before. Times are on that line unless they are called recorded.
class CFileIndex
{
public:
    struct Gop
    {
        GopPlace place;
        Container::TimeSpan recorded;
        int64_t shiftMs = 0;
    };

    /// Reads the source to its end.
    explicit CFileIndex(CFrameSource& source);

    const std::vector<Gop>& Gops() const { return m_vGops; }

    // The rest needs at least one GOP.

    int64_t FirstMs() const { return m_vPictureTimes.front(); }
    int64_t LastMs() const { return m_vPictureTimes.back(); }
    /// The time of the last picture at or before `timeMs`, else of the first.
    int64_t PictureAt(int64_t timeMs) const;
    /// The number of the GOP that holds that picture.
    size_t GopAt(int64_t timeMs) const;

    int64_t ToRecorded(int64_t timeMs) const { return timeMs - m_vGops[GopAt(timeMs)].shiftMs; }
    /// A time that was recorded twice is taken for the later of the two.
    int64_t FromRecorded(int64_t recordedMs) const;

private:
    void CloseGop(size_t firstPicture);

    std::vector<Gop> m_vGops;
    std::vector<int64_t> m_vPictureTimes; ///< Rising.
};

} // namespace FRAMIX
