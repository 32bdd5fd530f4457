/*
 * Keeps a stream's head and its newest part in one of two stores, the time window or the memory
 * block, and reads them back for a replay or for a decoder's backlog. Init picks the store, and
 * the later calls go by whether the time window is initialised. A live stream whose window fails
 * is moved to the memory block.
 */
#include "InstantReplay/StreamBuffer.h"

#include "Base/VpConfig.h"
#include "quorvid/codes.h"

namespace InstantReplay
{
namespace
{

constexpr uint32_t kFallBackSize = 5 * BufferPool::kMebibyte;

void ApplyConfigurationFile(BufferSettings& settings)
{
    constexpr int kMemoryType = 0;
    constexpr int kWindowType = 1;

    // Both values are atomic and are copied once, so that the check and the assignments below see
    // the same ones.
    const int type = CVpConfig::m_iInstanceType;
    const int value = CVpConfig::m_iValue;
    if (value > 0 && (type == kMemoryType || type == kWindowType))
    {
        // The setting not chosen becomes 0, because Init decides by iFixtime. Type 1 with value 30
        // gives a window of 30 seconds and no pool size; type 0 with value 30 gives a pool of 30
        // bytes and no window.
        settings.dwPoolSize = type == kMemoryType ? value : 0;
        settings.iFixtime = type == kWindowType ? value : 0;
    }
}

} // namespace

bool CStreamBuffer::Init(BufferSettings settings)
{
    if (IsInit())
    {
        return true;
    }
    ApplyConfigurationFile(settings);
    LOG_INFO(m_log, "[ihandle=%d, m_iInstanceType:%d, m_iValue:%d, dwPoolSize:%u, iFixtime:%d] InstantManager param.",
             m_log.Handle(), CVpConfig::m_iInstanceType.load(), CVpConfig::m_iValue.load(), settings.dwPoolSize,
             settings.iFixtime);
    m_bLive = settings.isLive;
    if (settings.iFixtime == 0)
    {
        return m_MemPool.Init(settings.dwPoolSize);
    }
    m_ListPool.SetLinkInfo(m_log);
    if (!m_ListPool.Init(settings.iFixtime, std::move(settings.onTime), settings.folder))
    {
        // A ring that cannot have its room is none, and a live view keeps its newest part in memory, as it does when
        // the ring fails later.
        LOG_INFO(m_log, "[ihandle=%d] InitData failed, change fix memory 5M.", m_log.Handle());
        // A stream that is not live gets no substitute, and Init fails.
        return m_bLive && m_MemPool.Init(kFallBackSize);
    }
    m_ListPool.ClearBuffer(m_heads.MediaOrNull()); // A stream may be running already.
    return true;
}

void CStreamBuffer::UnInit()
{
    m_MemPool.UnInit();
    m_ListPool.UnInit();
}

void CStreamBuffer::InputHead(StreamHeads heads)
{
    // Stored first, since ClearBuffer hands the new media head to the window.
    m_heads = std::move(heads);
    m_ListPool.SetLinkInfo(m_log);
    ClearBuffer();
}

void CStreamBuffer::InputData(ByteView block, bool reverse)
{
    if (!m_ListPool.IsInit())
    {
        m_MemPool.InputData(block);
    }
    else if (!m_ListPool.InputData(block, reverse) && m_bLive)
    {
        FallBackToMemory();
    }
}

// The memory block needs to know nothing of the stream's format.
void CStreamBuffer::FallBackToMemory()
{
    // Without the memory, the window stays in use, and the next block that it refuses leads here
    // again.
    if (!m_MemPool.Init(kFallBackSize))
    {
        return;
    }
    // The window's bytes have to be moved before its UnInit. The sink never refuses, and the
    // result only reaches the log.
    const int result = m_ListPool.GetRemainData([this](ByteView bytes) {
        m_MemPool.InputData(bytes);
        return QV_OK;
    });
    m_ListPool.UnInit();
    LOG_INFO(m_log, "[ihandle=%d,bRet=%d] InputData failed,change fix memory 5M.", m_log.Handle(), result);
}

void CStreamBuffer::ClearBuffer()
{
    m_MemPool.ClearBuffer();
    m_ListPool.ClearBuffer(m_heads.MediaOrNull());
}

int CStreamBuffer::GetReplayFile(bool instant, const ByteSink& sink) const
{
    if (!IsInit())
    {
        return QV_ERR_NO_INSTANT_DATA;
    }
    if (const int result = sink(m_heads.received); result != QV_OK)
    {
        return result;
    }
    // Only the window tells the two kinds of replay apart; the memory block gives all that it
    // holds.
    return m_ListPool.IsInit() ? m_ListPool.GetReplayData(instant, sink) : m_MemPool.GetData(m_MemPool.Size(), sink);
}

int CStreamBuffer::GetBacklog(size_t unshown, int64_t timeMs, const ByteSink& sink) const
{
    // The memory block ignores the time and goes by the number of unshown bytes alone.
    return m_ListPool.IsInit() ? m_ListPool.GetStreamDate(unshown, timeMs, sink) : m_MemPool.GetData(unshown, sink);
}

} // namespace InstantReplay
