#pragma once

#include "Container/Frame.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <vector>

namespace Container
{

/// A `CDemuxer` for a caller who is handed the bytes, and cannot be asked for them. FFmpeg only pulls, so it runs on a
/// thread of its own, in turns with the caller. Not thread-safe.
class CPushDemuxer
{
public:
    CPushDemuxer();
    ~CPushDemuxer() { Finish(); }

    /// The frames that `block` completes. Bytes that are no container give none.
    std::vector<Frame> Push(ByteView block);
    /// The last frames. Nothing comes after them.
    std::vector<Frame> Finish();

    /// As for `CDemuxer`; 0 until the first frames have come.
    uint16_t SystemFormat() const;

private:
    void Demux();
    size_t Read(std::span<uint8_t> buffer);

    mutable CMutex m_mtxTurn{ELockRank::PushDemuxer};
    CConditionVariable m_cvTurn;
    ByteView m_unread QV_GUARDED_BY(m_mtxTurn); ///< Of the caller's block.
    std::vector<Frame> m_vFrames QV_GUARDED_BY(m_mtxTurn);
    uint16_t m_uSystemFormat QV_GUARDED_BY(m_mtxTurn) = 0;
    bool m_bCallersTurn QV_GUARDED_BY(m_mtxTurn) = true;
    bool m_bInputEnded QV_GUARDED_BY(m_mtxTurn) = false;
    bool m_bDemuxerEnded QV_GUARDED_BY(m_mtxTurn) = false;

    XRT_Thread m_thread;
};

} // namespace Container
