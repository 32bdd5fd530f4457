/*
 * Ends clips and feeds the host's callback: the stream head first, then data in pieces of at most
 * QV_CLIP_PIECE_SIZE.
 */
#include "InstantReplay/Clip.h"

#include "quorvid/clips.h"

#include <algorithm>

namespace InstantReplay
{

void CClip::End(ClipEnd reason)
{
    ClipEnd before = m_eEnd;
    // Raises the reason without a lock and never lowers it. A failed exchange reloads `before`, so
    // the loop stops once another thread has set an equal or greater reason: Stopped after Full
    // changes nothing.
    while (before < reason && !m_eEnd.compare_exchange_weak(before, reason))
    {}
    // Only the call that found None tells the owner, so a later rise from Stopped to Failed is
    // silent.
    if (before == ClipEnd::None)
    {
        m_onEnd();
    }
}

int CCallBackClip::Begin(const StreamHeads& heads)
{
    m_sink(QV_STREAM_HEAD, heads.received);
    return QV_OK;
}

void CCallBackClip::Write(ByteView bytes)
{
    // The end is tested before every piece, because the sink may stop the clip from inside its own
    // callback. With a piece size of 1000, 2500 bytes would go out as 1000, 1000 and 500.
    while (!bytes.empty() && !HasEnded())
    {
        const size_t size = std::min<size_t>(bytes.size(), QV_CLIP_PIECE_SIZE);
        m_sink(QV_STREAM_DATA, bytes.first(size));
        bytes = bytes.subspan(size);
    }
}

} // namespace InstantReplay
