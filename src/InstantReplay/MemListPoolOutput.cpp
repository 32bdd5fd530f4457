// The time window's output: its GOPs as a stream again, for a replay file or the beginning of a clip.

#include "InstantReplay/MemListPool.h"

#include "quorvid/codes.h"

#include <algorithm>
#include <cinttypes>

namespace InstantReplay
{
namespace
{

/// The seconds that a stretch of video counts for. From 800 ms on, the rest is a whole one.
int64_t CountSeconds(int64_t beginMs, int64_t endMs)
{
    constexpr int64_t kMsPerSecond = 1000;
    constexpr int64_t kRoundUpMs = 200;
    constexpr int64_t kSecondsOfShortStretch = 2;

    const int64_t seconds = (endMs - beginMs + 1 + kRoundUpMs) / kMsPerSecond;
    return seconds == 0 ? kSecondsOfShortStretch : seconds;
}

} // namespace

int MemListPool::GetReplayData(bool instant, const ByteSink& sink) const
{
    if (!m_keyFrames.HasCounted())
    {
        return GetRemainData(sink);
    }
    if (const std::optional<GopIterator> start = instant ? FindWindowStart() : std::nullopt)
    {
        return OutputGops(*start, sink);
    }
    if (m_bReverseStream)
    {
        const int result = OutputGopInProgress(sink);
        return result != QV_OK ? result : OutputGops(m_qGopNodeInfo.begin(), sink);
    }
    const int result = OutputGops(m_qGopNodeInfo.begin(), sink);
    return result != QV_OK ? result : OutputGopInProgress(sink);
}

int MemListPool::GetStreamDate(size_t length, int64_t timeMs, const ByteSink& sink) const
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] GetStreamDate start.", Handle());
    int result = OutputGops(timeMs > 0 ? FindByTime(timeMs) : FindByBytes(length), sink);
    if (result == QV_OK)
    {
        result = OutputGopInProgress(sink);
    }
    if (result == QV_OK && m_reader.IsOpen())
    {
        result = GetRemainData(sink);
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] GetStreamDate end.", Handle());
    return result;
}

int MemListPool::GetRemainData(const ByteSink& sink) const
{
    const int result = m_reader.GetRemainData(sink);
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] ZVXANA_GetRemainData failed.", Handle());
    }
    return result;
}

/// The newest GOP from which the list lasts the window's seconds. Nothing when all of it is shorter.
std::optional<MemListPool::GopIterator> MemListPool::FindWindowStart() const
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iFixTime:%d] bInstant WriteToFile.", Handle(), m_iFixTime);
    for (GopIterator gop = m_qGopNodeInfo.end(); gop != m_qGopNodeInfo.begin();)
    {
        --gop;
        if (const int64_t seconds = CountSeconds(gop->times.beginMs, m_qGopNodeInfo.back().times.endMs);
            seconds >= m_iFixTime)
        {
            LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iFixTime:%d, iDeltaTime:%" PRId64 "] find time.", Handle(),
                     m_iFixTime, seconds);
            return gop;
        }
    }
    return std::nullopt;
}

MemListPool::GopIterator MemListPool::FindByTime(int64_t timeMs) const
{
    return std::ranges::find_if(m_qGopNodeInfo, [timeMs](const GopNodeInfo& gop) { return gop.times.endMs >= timeMs; });
}

MemListPool::GopIterator MemListPool::FindByBytes(size_t length) const
{
    GopIterator first = m_qGopNodeInfo.end();
    for (size_t sum = m_vGopBuf.size(); sum < length && first != m_qGopNodeInfo.begin(); sum += first->uLength)
    {
        --first;
    }
    return first;
}

int MemListPool::OutputGops(const GopIterator& first, const ByteSink& sink) const
{
    Bytes block;
    for (GopIterator gop = first; gop != m_qGopNodeInfo.end(); ++gop)
    {
        block.resize(gop->uLength);
        const int error = m_fileBuf.Fun_OutputBlock(gop->uOffset, block);
        if (const int result = error != 0 ? error : sink(block); result != QV_OK)
        {
            return result;
        }
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d, uOffset=%u, uLength=%u, uTimeStamp:%u, tStartTime:%" PRId64 ", tEndTime:%" PRId64
                 "] write file!",
                 Handle(), gop->uOffset, gop->uLength, gop->uTimeStamp, gop->times.beginMs, gop->times.endMs);
    }
    return QV_OK;
}

int MemListPool::OutputGopInProgress(const ByteSink& sink) const
{
    return m_vGopBuf.empty() ? QV_OK : sink(m_vGopBuf);
}

} // namespace InstantReplay
