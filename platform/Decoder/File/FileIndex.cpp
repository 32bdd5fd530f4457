/*
 * Reads a source once to list its GOPs and the times of their pictures, then answers lookups by
 * binary or reverse search. Each GOP is closed when the next key frame or the end arrives, which
 * fixes its shift from the GOP before, so they must be closed in file order.
 */
#include "Decoder/File/FileIndex.h"

#include <ranges>

namespace FRAMIX
{
namespace
{

/// How long the last picture before a jump back in time is shown.
constexpr int64_t kSeamMs = 40;

} // namespace

CFileIndex::CFileIndex(CFrameSource& source)
{
    uint64_t offset = 0;
    size_t firstPicture = 0;
    while (const std::optional<CodedFrame> frame = source.Read())
    {
        if (frame->IsKey())
        {
            CloseGop(firstPicture);
            firstPicture = m_vPictureTimes.size();
            m_vGops.push_back({.place = {frame->timeMs, offset}});
        }
        // Pictures before the first key frame belong to no GOP and are left out.
        if (frame->IsVideo() && !m_vGops.empty())
        {
            m_vGops.back().recorded.Add(frame->timeMs);
            m_vPictureTimes.push_back(frame->timeMs);
        }
        offset = frame->endOffset;
    }
    CloseGop(firstPicture);
}

void CFileIndex::CloseGop(size_t firstPicture)
{
    const auto times = std::span(m_vPictureTimes).subspan(firstPicture);
    // Frames arrive in decoding order, which need not be the order of their times.
    std::ranges::sort(times);
    if (m_vGops.size() < 2)
    {
        return;
    }
    Gop& gop = m_vGops.back();
    const Gop& before = m_vGops[m_vGops.size() - 2];
    const int64_t overlapMs = before.recorded.endMs - gop.recorded.beginMs;
    // If the GOP before is unshifted and ends at 10000, and this one begins at 4000, the overlap
    // is 6000 and the shift 6040: it begins at 10040.
    gop.shiftMs = before.shiftMs + (overlapMs >= 0 ? overlapMs + kSeamMs : 0);
    for (int64_t& timeMs : times)
    {
        timeMs += gop.shiftMs;
    }
}

int64_t CFileIndex::PictureAt(int64_t timeMs) const
{
    const auto later = std::ranges::upper_bound(m_vPictureTimes, timeMs);
    return later == m_vPictureTimes.begin() ? *later : *std::prev(later);
}

size_t CFileIndex::GopAt(int64_t timeMs) const
{
    const auto later = std::ranges::upper_bound(m_vGops, timeMs, {},
                                                [](const Gop& gop) { return gop.recorded.beginMs + gop.shiftMs; });
    // With GOPs beginning at 0, 2000 and 4000, the time 2500 finds the third as later and answers
    // 1.
    return later == m_vGops.begin() ? 0 : static_cast<size_t>(later - m_vGops.begin()) - 1;
}

int64_t CFileIndex::FromRecorded(int64_t recordedMs) const
{
    for (const Gop& gop : m_vGops | std::views::reverse)
    {
        if (gop.recorded.Holds(recordedMs))
        {
            return recordedMs + gop.shiftMs;
        }
    }
    return recordedMs;
}

} // namespace FRAMIX
