#pragma once

#include "BufferPool/FileBufPool.h"
#include "BufferPool/GopNode.h"
#include "BufferPool/KeyFrameReporter.h"
#include "InstantReplay/PacketReader.h"

#include <deque>

namespace InstantReplay
{

struct GopNodeInfo
{
    uint32_t uOffset = 0; ///< Of its slot in the ring.
    uint32_t uSize = 0;   ///< Of that slot.
    uint32_t uLength = 0;
    uint32_t uTimeStamp = 0; ///< Of its key frame.
    Container::TimeSpan times;
};

/// The time window: the newest whole GOPs of a stream in a file ring, and the GOP in progress in memory. It is the
/// ring's size that bounds what is kept; the window's seconds only choose what an instant replay shows.
///
/// Times are ms since 1970 UTC. Its owner's lock guards it.
class MemListPool
{
public:
    static constexpr uint32_t kFileBufSize = 20 * BufferPool::kMebibyte;

    /// False when the ring cannot be made. A window that exists already stays as it is.
    [[nodiscard]] bool Init(int fixTime, BufferPool::MemBufTimeCallBack onTime, const std::string& folder);
    void UnInit();
    bool IsInit() const { return m_bInit; }
    void SetLinkInfo(const LogContext& log);
    void SetErrTimeChange(int errTimeChange);

    // ---- The input

    /// Drops all that it holds, and expects a new stream.
    void ClearBuffer(const uint8_t* mediaHead);
    /// Takes a block from a source that runs forward or in `reverse`. False once the stream has proved to be of a
    /// format that it cannot cut into frames, until the next ClearBuffer.
    bool InputData(ByteView block, bool reverse);

    // ---- The output. Each call answers 0, the sink's code, or why the window could not be read.

    /// What a replay file holds after its head: for an `instant` replay the window's seconds, else all there is.
    [[nodiscard]] int GetReplayData(bool instant, const ByteSink& sink) const;
    /// What a clip begins with: all from the GOP that holds `timeMs`, or without a time at least the newest `length`
    /// bytes. It ends with the last byte of the last block, so that the next block joins on.
    [[nodiscard]] int GetStreamDate(size_t length, int64_t timeMs, const ByteSink& sink) const;
    /// The bytes that are in no frame yet.
    [[nodiscard]] int GetRemainData(const ByteSink& sink) const;

private:
    using GopIterator = std::deque<GopNodeInfo>::const_iterator;

    int Handle() const { return m_stLogInfo.Handle(); }

    // MemListPool.cpp
    void InputFrame(const Packet& packet);
    void PushGopBufData();
    bool MakeWayInOrder();
    void Evict(uint32_t slotSize);
    void DropGop(bool front);
    uint32_t NextOffset(uint32_t slotSize) const;
    void EmptyGopInProgress();

    // MemListPoolOutput.cpp
    std::optional<GopIterator> FindWindowStart() const;
    GopIterator FindByTime(int64_t timeMs) const;
    GopIterator FindByBytes(size_t length) const;
    [[nodiscard]] int OutputGops(const GopIterator& first, const ByteSink& sink) const;
    [[nodiscard]] int OutputGopInProgress(const ByteSink& sink) const;

    LogContext m_stLogInfo;
    bool m_bInit = false;
    int m_iFixTime = 0;

    CPacketReader m_reader;
    BufferPool::CKeyFrameReporter m_keyFrames;
    size_t m_uTotalSize = 0; ///< The bytes that have gone in since the last packet came out.
    bool m_bRefused = false;
    bool m_bReverseStream = false;

    GopNodeInfo m_GopBuf; ///< The GOP in progress, which has no slot yet.
    Bytes m_vGopBuf;
    bool m_bGopBufFull = false;

    BufferPool::CFileBufPool m_fileBuf;
    std::deque<GopNodeInfo> m_qGopNodeInfo; ///< The finished GOPs, the earliest first.
    uint32_t m_uFileBufferTotality = 0;     ///< The sum of the list's slots.
};

} // namespace InstantReplay
