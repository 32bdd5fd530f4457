// The input side of the store: from packets to listed GOPs.

#include "BufferPool/GopStore.h"

#include "Base/Log.h"

#include <algorithm>
#include <cinttypes>
#include <utility>

namespace BufferPool
{
namespace
{

/// A GOP that lies further than this behind the edge is not the beginning of a re-take.
constexpr int64_t kMaxOverlapMs = 5000;

} // namespace

bool CGopStore::Open(const std::string& folder)
{
    return m_fileBuf.Init(kRingSize, folder, "PBTemp") == CFileBufPool::InitResult::Done;
}

void CGopStore::Close()
{
    Clear();
    m_fileBuf.UnInit();
    m_bRingLost = false;
    m_builder = {};
    m_vReadBlock = {};
}

void CGopStore::SetLinkInfo(int handle, const std::string& linkInfo)
{
    m_stLogInfo.SetHandle(handle);
    m_stLogInfo.SetPrefix(linkInfo);
    m_fileBuf.SetLinkInfo(handle, linkInfo);
}

void CGopStore::Clear()
{
    m_dGopNode.clear();
    m_uBufferTotality = 0;
    m_aEnded = {};
    m_builder.Reset();
    m_bFirstData = true;
    m_bCheckStream = false;
    m_iFindGOPNum = 0;
    m_stuPosInfo = {};
    m_bIFrame = false;
    m_iCopyFileGop.reset();
}

void CGopStore::SetInput(bool reverse)
{
    if (std::exchange(m_bFirstData, false))
    {
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d, m_bInputStream=%d, bReverse=%d, m_bOutputStream=%d] KeyNode_InputData: firstData input.",
                 m_stLogInfo.Handle(), m_bInputStream, reverse, m_bOutputStream);
        m_bInputStream = !reverse;
        MoveTo(Edge(m_bInputStream));
    }
    else if (reverse != IsInputReverse())
    {
        PushGopBufData(false); // It belongs to the edge that the input leaves.
        m_bInputStream = !reverse;
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d, m_bInputStream:%d, bReverse:%d, m_bOutputStream:%d] KeyNode_InputData: stream direction "
                 "changed.",
                 m_stLogInfo.Handle(), m_bInputStream, reverse, m_bOutputStream);
    }
}

bool CGopStore::InputFrame(const Packet& packet)
{
    if (packet.kind != PacketKind::Key)
    {
        NoteOutcome(m_builder.Append(packet), packet);
        return false;
    }
    if (m_builder.IsRepeatedBy(packet))
    {
        m_builder.RepeatKeyFrame();
        return false;
    }
    const bool listed = PushGopBufData(true);
    m_bTailLost = false;
    NoteOutcome(m_builder.Begin(packet, IsInputReverse()), packet);
    return listed;
}

void CGopStore::NoteOutcome(CGopBuilder::Outcome outcome, const Packet& packet)
{
    switch (outcome)
    {
    case CGopBuilder::Outcome::Appended:
        break;
    case CGopBuilder::Outcome::NewEntry:
        // A backward source's entries go in behind the key frame. A position that has passed them all stands at the key
        // frame, and so comes to the new one; any other keeps its entry.
        if (IsInputReverse() && IsInGopBeingBuilt() && m_stuPosInfo.iLocalPos >= (m_bOutputStream ? 1 : 0))
        {
            ++m_stuPosInfo.iLocalPos;
        }
        break;
    case CGopBuilder::Outcome::NoKeyFrame:
        LOG_DEBUG(m_stLogInfo, "[ihandle=%d] InputFrame failed, uLength is NULL.", m_stLogInfo.Handle());
        break;
    case CGopBuilder::Outcome::TooLong:
        if (!std::exchange(m_bTailLost, true))
        {
            LOG_WARN(m_stLogInfo,
                     "[ihandle=%d, tTime:%" PRId64 ", m_GopNode.uLength:%u, dwPacketSize:%zu, m_uWriteBlocSize:%u] "
                     "InputFrame failed.",
                     m_stLogInfo.Handle(), packet.timeMs, m_builder.Gop().uLength, packet.bytes.size(), kMaxGopLength);
        }
        break;
    }
}

bool CGopStore::PushGopBufData(bool whole)
{
    if (m_builder.Gop().IsEmpty())
    {
        return false;
    }
    if (!whole)
    {
        m_builder.Cut();
        if (IsInputReverse() && IsAtInputEdge() && m_stuPosInfo.iLocalPos > 0)
        {
            // The entry behind the key frame has gone.
            --m_stuPosInfo.iLocalPos;
            m_stuPosInfo.uOffset = 0;
        }
    }

    GopNode gop = m_builder.Gop();
    const bool listed = !gop.IsEmpty() && ConcatStreams(gop) && Store(gop);
    m_builder.Reset();
    if (listed)
    {
        Evict();
    }
    else if (IsAtInputEdge())
    {
        MoveTo(m_stuPosInfo.iGlobalPos);
    }
    return listed;
}

/// Whether `gop` continues the list. A source that is taken again begins somewhat before the edge.
bool CGopStore::ConcatStreams(GopNode& gop)
{
    m_bCheckStream = m_bCheckStream && !m_dGopNode.empty();
    if (!m_bCheckStream)
    {
        return true;
    }

    const int64_t beyondEdgeMs =
        m_bInputStream ? gop.KeyTime() - m_dGopNode.back().KeyTime() : m_dGopNode.front().KeyTime() - gop.KeyTime();
    if (beyondEdgeMs < 0)
    {
        if (m_iFindGOPNum > 0)
        {
            m_bCheckStream = beyondEdgeMs >= -kMaxOverlapMs;
            m_iFindGOPNum = m_bCheckStream ? m_iFindGOPNum - 1 : 0;
        }
        return false;
    }

    m_bCheckStream = false;
    return beyondEdgeMs > 0 || (m_bInputStream ? ReplaceCutBack(gop) : CompleteCutFront(gop));
}

/// Drops the back GOP if `gop` is more of it: its source was cut, or its range ended within it. An output that has sent
/// it goes on where it ended.
bool CGopStore::ReplaceCutBack(const GopNode& gop)
{
    const GopNode& back = m_dGopNode.back();
    if (gop.uLength < back.uLength + (back.bWholeRight ? 1 : 0) || gop.EntryCount() < back.EntryCount())
    {
        return false;
    }
    // The position leaves a GOP only when the next block is asked for, and the decoder may keep the last one waiting.
    const bool atItsEnd = m_stuPosInfo.iGlobalPos == ListSize() - 1 && m_stuPosInfo.bIFrame &&
                          std::max(m_stuPosInfo.iLocalPos, 1) == back.EntryCount();
    if (atItsEnd || IsAtInputEdge())
    {
        const SmartNode& last = back.dSmartNode.back();
        m_stuPosInfo = {ListSize() - 1, back.EntryCount() - 1, last.uLength, true, last.uFrameType};
    }
    m_uBufferTotality -= back.uSize;
    m_dGopNode.pop_back();
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, m_stuPosInfo.iGlobalPos:%d, iLocalPos:%d, uOffset:%u, m_dGopNode size:%d] "
             "KeyNode_Forward_PushGopBufData ResetPush.",
             m_stLogInfo.Handle(), m_stuPosInfo.iGlobalPos, m_stuPosInfo.iLocalPos, m_stuPosInfo.uOffset, ListSize());
    return true;
}

/// Reduces `gop` to the entries that the front GOP lacks, if that was cut.
bool CGopStore::CompleteCutFront(GopNode& gop) const
{
    const GopNode& front = m_dGopNode.front();
    if (front.bWholeLeft)
    {
        return false;
    }
    const int64_t presentFromMs = front.Entry(1).times.beginMs;
    const auto present = std::find_if(gop.dSmartNode.begin() + 1, gop.dSmartNode.end(),
                                      [&](const SmartNode& entry) { return entry.times.beginMs >= presentFromMs; });
    gop.dSmartNode.erase(present, gop.dSmartNode.end());
    return gop.bWholeLeft || gop.EntryCount() > 1;
}

/// Writes the GOP into the ring beside its neighbour, and lists it.
bool CGopStore::Store(GopNode& gop)
{
    gop.uSize = CFileBufPool::SlotSize(gop.uLength);
    if (m_bInputStream)
    {
        gop.uOffset = m_dGopNode.empty() ? 0 : (m_dGopNode.back().uOffset + m_dGopNode.back().uSize) % kRingSize;
    }
    else
    {
        gop.uOffset = ((m_dGopNode.empty() ? 0 : m_dGopNode.front().uOffset) + kRingSize - gop.uSize) % kRingSize;
    }
    if (m_iCopyFileGop == gop.uOffset)
    {
        m_iCopyFileGop.reset();
    }
    if (m_fileBuf.Fun_InputBlock(gop.uOffset, m_builder.Bytes()) != 0)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d] m_fileBuf Fun_InputBlock failed.", m_stLogInfo.Handle());
        // Until the pool hands its source over, what the ring does not take waits in memory.
        gop.pHeld = std::make_shared<const Container::Bytes>(m_builder.Bytes().begin(), m_builder.Bytes().end());
        m_bRingLost = true;
    }

    m_uBufferTotality += gop.uSize;
    if (m_bInputStream)
    {
        m_dGopNode.push_back(std::move(gop));
    }
    else
    {
        m_dGopNode.push_front(std::move(gop));
        ++m_stuPosInfo.iGlobalPos;
    }
    return true;
}

/// Drops the GOPs farthest from the input until the longest GOP would fit.
void CGopStore::Evict()
{
    while (m_uBufferTotality >= kMaxTotality)
    {
        const int index = m_bInputStream ? 0 : ListSize() - 1;
        LOG_DEBUG(m_stLogInfo,
                  "[ihandle=%d, tStartTime:%" PRId64 ", m_uBufferTotality:%u] The ring is full, and drops a GOP.",
                  m_stLogInfo.Handle(), Listed(index).KeyTime(), m_uBufferTotality);
        if (m_stuPosInfo.iGlobalPos == index)
        {
            MoveTo(index + Step());
        }
        if (m_stuPosInfo.iGlobalPos > index)
        {
            --m_stuPosInfo.iGlobalPos;
        }
        m_uBufferTotality -= Listed(index).uSize;
        m_dGopNode.erase(m_dGopNode.begin() + index);
        EndedAt(m_bInputStream) = false;
    }
}

bool CGopStore::HasRoom() const
{
    return m_bInputStream != m_bOutputStream || BytesAhead() < kMaxAhead;
}

float CGopStore::Level() const
{
    const uint32_t ahead = BytesAhead();
    return ahead == 0 ? kEmptyLevel : static_cast<float>(ahead) / static_cast<float>(kFullLevel);
}

uint32_t CGopStore::BytesAhead() const
{
    if (!IsInList())
    {
        return m_stuPosInfo.iGlobalPos == Edge(m_bOutputStream) ? 0 : m_uBufferTotality;
    }
    const GopNode& first = m_bOutputStream ? Listed(m_stuPosInfo.iGlobalPos) : m_dGopNode.front();
    const GopNode& last = m_bOutputStream ? m_dGopNode.back() : Listed(m_stuPosInfo.iGlobalPos);
    return (last.uOffset + last.uSize + kRingSize - first.uOffset) % kRingSize;
}

} // namespace BufferPool
