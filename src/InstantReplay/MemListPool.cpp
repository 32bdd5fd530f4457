// The time window's life and its input: from blocks to packets to GOPs in the ring.

#include "InstantReplay/MemListPool.h"

#include "quorvid/codes.h"

#include <cinttypes>

namespace InstantReplay
{

using BufferPool::CFileBufPool;

static_assert(BufferPool::kMaxGopLength <= MemListPool::kFileBufSize);

bool MemListPool::Init(int fixTime, BufferPool::MemBufTimeCallBack onTime, const std::string& folder)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, iFixtime:%d] InitData is called!", Handle(), fixTime);
    if (!m_bInit && m_fileBuf.Init(kFileBufSize, folder, "InstantTemp") == CFileBufPool::InitResult::Done)
    {
        m_bInit = true;
        m_iFixTime = fixTime;
        m_keyFrames.SetCallBack(std::move(onTime));
        LOG_INFO(m_stLogInfo, "[iHandle=%d] InitData is called end!", Handle());
    }
    return m_bInit;
}

void MemListPool::UnInit()
{
    if (!m_bInit)
    {
        return;
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d] FreeSource is called!", Handle());
    ClearBuffer(nullptr);
    m_bInit = false;
    m_vGopBuf.shrink_to_fit();
    m_reader.Close();
    m_fileBuf.UnInit();
    LOG_INFO(m_stLogInfo, "FreeSource is called end!");
}

void MemListPool::SetLinkInfo(const LogContext& log)
{
    m_stLogInfo = log;
    m_fileBuf.SetLinkInfo(log.Handle(), log.Prefix());
}

void MemListPool::SetErrTimeChange(int errTimeChange)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iErrTimeChange:%d] MemListPool::SetErrTimeChange is Called.", Handle(),
             errTimeChange);
    m_keyFrames.SetErrTimeChange(errTimeChange);
}

void MemListPool::ClearBuffer(const uint8_t* mediaHead)
{
    if (!m_bInit)
    {
        return;
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d] ClearBuffer is called!", Handle());
    m_uTotalSize = 0;
    m_bRefused = false;
    m_keyFrames.Restart();
    EmptyGopInProgress();
    m_qGopNodeInfo.clear();
    m_uFileBufferTotality = 0;
    if (!m_reader.Open(mediaHead))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_ANALYSIS_NO_HANDLE, "[ihandle=%d] ZVXANA_CreateStreamEx failed!", Handle());
    }
}

bool MemListPool::InputData(ByteView block, bool reverse)
{
    if (!m_bInit || m_bRefused)
    {
        return false;
    }
    if (reverse != m_bReverseStream)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, m_ReverseStream:%d, bReverse:%d] InputData change.", Handle(),
                 m_bReverseStream, reverse);
        m_bReverseStream = reverse;
    }

    m_uTotalSize += block.size();
    if (const int result = m_reader.InputData(block); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_ANALYSIS_OTHER, "[ihandle=%d,Err=%d] ZVXANA_InputData failed!", Handle(), result);
    }
    while (const std::optional<Packet> packet = m_reader.Next())
    {
        m_uTotalSize = 0;
        InputFrame(*packet);
    }

    m_bRefused = m_uTotalSize > CPacketReader::kAnalysisSize && !m_keyFrames.HasCounted();
    if (m_bRefused)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_ANALYSIS_OTHER, "[ihandle=%d,m_iTotalSize=%zu] Analyze failed!", Handle(),
                 m_uTotalSize);
    }
    return !m_bRefused;
}

void MemListPool::InputFrame(const Packet& packet)
{
    if (packet.isKey)
    {
        m_keyFrames.Count(packet.timeMs, packet.isDeep, m_stLogInfo);
        PushGopBufData();
        EmptyGopInProgress();
        m_GopBuf.uTimeStamp = packet.timeStamp;
    }
    else if (m_vGopBuf.empty() || m_bGopBufFull)
    {
        return; // Without the frames before it, it cannot be decoded.
    }

    if (m_vGopBuf.size() + packet.bytes.size() > BufferPool::kMaxGopLength)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, uLength:%zu, dwPacketSize:%zu] InputFrame failed. ", Handle(),
                 m_vGopBuf.size(), packet.bytes.size());
        m_bGopBufFull = true;
        return;
    }
    m_vGopBuf.insert(m_vGopBuf.end(), packet.bytes.begin(), packet.bytes.end());
    if (packet.isVideo)
    {
        m_GopBuf.times.Add(packet.timeMs);
    }
}

void MemListPool::PushGopBufData()
{
    if (m_vGopBuf.empty())
    {
        return;
    }
    if (!MakeWayInOrder())
    {
        LOG_DEBUG(m_stLogInfo,
                  "[ihandle=%d, m_GopBuf.tStartTime:%" PRId64 ", m_GopBuf.uTimeStamp:%u] PushGopBufData Abandon.",
                  Handle(), m_GopBuf.times.beginMs, m_GopBuf.uTimeStamp);
        return;
    }

    GopNodeInfo gop = m_GopBuf;
    gop.uLength = static_cast<uint32_t>(m_vGopBuf.size());
    gop.uSize = CFileBufPool::SlotSize(gop.uLength);
    // The room is made first, since a write that fails may have damaged it all the same.
    Evict(gop.uSize);
    gop.uOffset = NextOffset(gop.uSize);
    if (m_fileBuf.Fun_InputBlock(gop.uOffset, m_vGopBuf) == 0)
    {
        m_qGopNodeInfo.insert(m_bReverseStream ? m_qGopNodeInfo.begin() : m_qGopNodeInfo.end(), gop);
        m_uFileBufferTotality += gop.uSize;
    }
}

/// Whether the GOP in progress continues the list. One that was sent again takes the place of its first copy.
bool MemListPool::MakeWayInOrder()
{
    if (m_qGopNodeInfo.empty())
    {
        return true;
    }
    const int64_t startMs = m_GopBuf.times.beginMs;
    if (m_bReverseStream)
    {
        return startMs < m_qGopNodeInfo.front().times.beginMs;
    }
    const GopNodeInfo back = m_qGopNodeInfo.back();
    if (startMs == back.times.beginMs && m_GopBuf.uTimeStamp == back.uTimeStamp)
    {
        LOG_DEBUG(m_stLogInfo,
                  "[ihandle=%d, m_GopBuf.tStartTime:%" PRId64 ", m_GopBuf.uTimeStamp:%u] Repeat m_GopBuf.tStartTime.",
                  Handle(), startMs, back.uTimeStamp);
        DropGop(false);
    }
    return startMs >= back.times.beginMs;
}

/// Drops GOPs at the end that the input moves away from, until one more slot fits.
void MemListPool::Evict(uint32_t slotSize)
{
    while (m_uFileBufferTotality + slotSize > kFileBufSize)
    {
        DropGop(!m_bReverseStream);
    }
}

void MemListPool::DropGop(bool front)
{
    m_uFileBufferTotality -= (front ? m_qGopNodeInfo.front() : m_qGopNodeInfo.back()).uSize;
    front ? m_qGopNodeInfo.pop_front() : m_qGopNodeInfo.pop_back();
}

/// The slots lie end to end in the order of the list.
uint32_t MemListPool::NextOffset(uint32_t slotSize) const
{
    if (m_bReverseStream)
    {
        const uint32_t end = m_qGopNodeInfo.empty() ? 0 : m_qGopNodeInfo.front().uOffset;
        return (end + kFileBufSize - slotSize) % kFileBufSize;
    }
    return m_qGopNodeInfo.empty() ? 0 : (m_qGopNodeInfo.back().uOffset + m_qGopNodeInfo.back().uSize) % kFileBufSize;
}

void MemListPool::EmptyGopInProgress()
{
    m_GopBuf = {};
    m_vGopBuf.clear();
    m_bGopBufFull = false;
}

} // namespace InstantReplay
