/*
 * Lets a pulling demuxer feed on pushed blocks by passing a turn between two threads. Push lends
 * its block and sleeps; Read, called from within the demuxer, copies from it and gives the turn
 * back once more is wanted than the block holds. Finished frames wait in m_vFrames until Push or
 * Finish takes them.
 */
#include "Container/Media/PushDemuxer.h"

#include "Container/Media/Demuxer.h"
#include "Runtime/Mutex.h"

#include <new>
#include <utility>

namespace Container
{

CPushDemuxer::CPushDemuxer()
{
    const auto run = [this] {
        try
        {
            Demux();
        }
        catch (const std::bad_alloc&)
        {
            // The stream ends here, and the caller gets his turn back.
        }
        const CScopedLock lock(m_mtxTurn);
        m_bDemuxerEnded = true;
        m_cvTurn.notify_all();
    };
    const CScopedLock lock(m_mtxTurn);
    // The lock is held across the start, so a thread that ends at once sets the flag after this
    // line, not before it.
    m_bDemuxerEnded = !m_thread.Start("qv-demux", run);
}

std::vector<Frame> CPushDemuxer::Push(ByteView block)
{
    CUniqueLock lock(m_mtxTurn);
    m_unread = block;
    // An empty block would not wake Read, so the caller keeps the turn.
    m_bCallersTurn = block.empty();
    m_cvTurn.notify_all();
    m_cvTurn.wait(lock, [&]() QV_REQUIRES(m_mtxTurn) { return m_bCallersTurn || m_bDemuxerEnded; });
    m_unread = {};
    return std::exchange(m_vFrames, {});
}

std::vector<Frame> CPushDemuxer::Finish()
{
    CUniqueLock lock(m_mtxTurn);
    m_bInputEnded = true;
    m_cvTurn.notify_all();
    m_cvTurn.wait(lock, [&]() QV_REQUIRES(m_mtxTurn) { return m_bDemuxerEnded; });
    return std::exchange(m_vFrames, {});
}

uint16_t CPushDemuxer::SystemFormat() const
{
    const CScopedLock lock(m_mtxTurn);
    return m_uSystemFormat;
}

void CPushDemuxer::Demux()
{
    CDemuxer demuxer;
    if (demuxer.OpenSource({.read = [this](std::span<uint8_t> buffer) { return Read(buffer); }}) != DemuxStatus::Ok)
    {
        return;
    }
    while (std::optional<Frame> frame = demuxer.Read())
    {
        // Locked only after demuxer.Read has returned, because that call locks the same mutex in
        // Read below.
        const CScopedLock lock(m_mtxTurn);
        m_uSystemFormat = demuxer.SystemFormat();
        m_vFrames.push_back(std::move(*frame));
    }
}

size_t CPushDemuxer::Read(std::span<uint8_t> buffer)
{
    CUniqueLock lock(m_mtxTurn);
    if (m_unread.empty())
    {
        m_bCallersTurn = true;
        m_cvTurn.notify_all();
        m_cvTurn.wait(lock, [&]() QV_REQUIRES(m_mtxTurn) { return !m_unread.empty() || m_bInputEnded; });
    }
    // m_unread is empty here only after Finish, and the count of 0 then means the end.
    const size_t count = std::min(buffer.size(), m_unread.size());
    std::ranges::copy(m_unread.first(count), buffer.begin());
    m_unread = m_unread.subspan(count);
    return count;
}

} // namespace Container
