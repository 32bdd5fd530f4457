#pragma once

#include "InstantReplay/MemListPool.h"
#include "InstantReplay/MemPool.h"

namespace InstantReplay
{

/// What a player asks of its buffer. The configuration file may ask otherwise, and then has its way.
struct BufferSettings
{
    bool isLive = true;
    uint32_t dwPoolSize = 0; ///< The bytes of the memory block.
    int iFixtime = 0;        ///< The seconds of the time window; 0 chooses the memory block.
    BufferPool::MemBufTimeCallBack onTime;
    std::string folder; ///< For the ring file.
};

/// A stream's head and its newest part, in the time window or else in the memory block. Its owner's lock guards it.
class CStreamBuffer
{
public:
    explicit CStreamBuffer(const LogContext& log) : m_log(log) {}

    /// One that exists already stays as it is. The head outlives both calls.
    [[nodiscard]] bool Init(BufferSettings settings);
    void UnInit();
    bool IsInit() const { return m_ListPool.IsInit() || m_MemPool.IsInit(); }
    void SetErrTimeChange(int errTimeChange) { m_ListPool.SetErrTimeChange(errTimeChange); }

    /// Begins a new stream.
    void InputHead(StreamHeads heads);
    const StreamHeads& Heads() const { return m_heads; }
    void InputData(ByteView block, bool reverse);
    void ClearBuffer();

    /// The head, and then what an `instant` or a frame-by-frame replay shows. 0, the sink's code or its own.
    [[nodiscard]] int GetReplayFile(bool instant, const ByteSink& sink) const;
    /// What the decoder has been given since the picture at `timeMs`, with the `unshown` bytes that it still holds.
    [[nodiscard]] int GetBacklog(size_t unshown, int64_t timeMs, const ByteSink& sink) const;

private:
    void FallBackToMemory();

    const LogContext& m_log;
    bool m_bLive = true;
    StreamHeads m_heads;

    // At most one of the two is initialised.
    MemListPool m_ListPool;
    CMemPool m_MemPool;
};

} // namespace InstantReplay
