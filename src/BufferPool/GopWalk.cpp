// The output side of the store: the walk of the read position.
//
// A GOP with the entries key, run, deep 1 and deep 2 is sent as
//
//                      forward                       backward
//   all frames         key, run, deep 1, deep 2      key, deep 2, deep 1, key, run
//   key frames only    key, deep 1, deep 2           key, deep 2, deep 1, key

#include "BufferPool/GopStore.h"

#include "Base/Log.h"

namespace BufferPool
{

void CGopStore::Seek(int64_t timeMs)
{
    const int index = FindGop(timeMs);
    if (index < ListSize())
    {
        MoveTo(index);
        m_stuPosInfo.iLocalPos = FindEntry(Listed(index), timeMs);
    }
    else if (!m_bCheckStream && m_builder.Gop().Times().Holds(timeMs))
    {
        MoveTo(Edge(m_bInputStream));
        m_stuPosInfo.iLocalPos = FindEntry(m_builder.Gop(), timeMs);
    }
    else
    {
        MoveTo(Edge(m_bOutputStream));
        LOG_INFO(m_stLogInfo, "[ihandle=%d, m_bOutputStream:%d, iGlobalPos:%d, iLocalPos:%d] KeyNode_unfind is data.",
                 m_stLogInfo.Handle(), m_bOutputStream, m_stuPosInfo.iGlobalPos, m_stuPosInfo.iLocalPos);
    }
}

/// The list's size when no GOP holds the time.
int CGopStore::FindGop(int64_t timeMs) const
{
    int index = 0;
    while (index < ListSize() && !Listed(index).Times().Holds(timeMs))
    {
        ++index;
    }
    return index;
}

/// The first entry, in the direction of the output, that has a frame at the time or beyond it.
int CGopStore::FindEntry(const GopNode& gop, int64_t timeMs) const
{
    const auto isBehind = [&](const TimeSpan& times) {
        return m_bOutputStream ? times.endMs < timeMs : times.beginMs > timeMs;
    };
    int index = m_bOutputStream ? 0 : gop.EntryCount() - 1;
    while (isBehind(gop.Entry(index).times))
    {
        index += Step();
    }
    return index;
}

std::optional<CGopStore::Block> CGopStore::NextBlock()
{
    while (true)
    {
        std::optional<Block> block;
        if (IsInList())
        {
            block = NextOfListedGop();
        }
        else if (IsInGopBeingBuilt())
        {
            block = NextOfGopBeingBuilt();
        }
        if (block || m_stuPosInfo.iGlobalPos == Edge(m_bOutputStream))
        {
            return block;
        }
        MoveTo(m_stuPosInfo.iGlobalPos + Step());
    }
}

std::optional<CGopStore::Block> CGopStore::NextOfListedGop()
{
    const GopNode& gop = Listed(m_stuPosInfo.iGlobalPos);
    const std::optional<Piece> piece = ChoosePiece(gop, std::nullopt);
    if (!piece)
    {
        return std::nullopt;
    }

    Block block;
    if (m_iCopyFileGop != gop.uOffset)
    {
        m_iCopyFileGop.reset();
        if (!Read(gop, m_vReadBlock))
        {
            return std::nullopt;
        }
        m_iCopyFileGop = gop.uOffset;
        block.level = Level();
    }
    block.bytes = ByteView(m_vReadBlock).subspan(piece->offset, piece->length);
    return block;
}

std::optional<CGopStore::Block> CGopStore::NextOfGopBeingBuilt()
{
    // An output that runs away from the input takes the GOP as it is. One that follows it waits for more.
    const bool follows = m_bInputStream == m_bOutputStream;
    const std::optional<Piece> piece =
        ChoosePiece(m_builder.Gop(), follows ? std::optional(m_builder.OpenEntry()) : std::nullopt);
    if (!piece)
    {
        return std::nullopt;
    }

    // The input goes on writing to its block while this one is delivered.
    const ByteView bytes = m_builder.Bytes().subspan(piece->offset, piece->length);
    m_vReadBlock.assign(bytes.begin(), bytes.end());
    m_iCopyFileGop.reset();
    return Block{m_vReadBlock, kEmptyLevel};
}

/// What to send next of `gop`, with the position moved past it. Nothing when the GOP has no more, or no more yet.
std::optional<CGopStore::Piece> CGopStore::ChoosePiece(const GopNode& gop, std::optional<int> growingEntry)
{
    PosInfo& pos = m_stuPosInfo;
    if (!pos.bIFrame)
    {
        if (growingEntry == 0)
        {
            return std::nullopt;
        }
        if (pos.iLocalPos == PosInfo::kWholeGop)
        {
            pos.iLocalPos = m_bOutputStream ? 0 : gop.EntryCount() - 1;
        }
        return TakeKeyFrame(gop);
    }

    // Backward, a GOP that is still growing gets its further entries in front of the position: stop short of its end.
    const int firstEntry = growingEntry && !m_bOutputStream ? 1 : 0;
    while (pos.iLocalPos >= firstEntry && pos.iLocalPos < gop.EntryCount())
    {
        const int index = pos.iLocalPos;
        const Piece piece = TakeEntry(gop, index == growingEntry);
        if (piece.length > 0)
        {
            return piece;
        }
        if (pos.iLocalPos == index)
        {
            break;
        }
    }
    return std::nullopt;
}

CGopStore::Piece CGopStore::TakeKeyFrame(const GopNode& gop)
{
    m_stuPosInfo.bIFrame = true;
    m_stuPosInfo.iPreIFrame = EntryType::Key;
    return {gop.Entry(0).uOffset, gop.Entry(0).uLength};
}

/// What is still to be sent of the entry at the position, which may be nothing.
CGopStore::Piece CGopStore::TakeEntry(const GopNode& gop, bool growing)
{
    PosInfo& pos = m_stuPosInfo;
    const SmartNode& entry = gop.Entry(pos.iLocalPos);
    if (!m_bIFrame && entry.uFrameType == EntryType::Run && pos.iPreIFrame == EntryType::Deep)
    {
        return TakeKeyFrame(gop); // The run decodes only right behind it.
    }

    uint32_t end = m_bIFrame ? entry.uILength : entry.uLength;
    if (entry.uFrameType == EntryType::Key && pos.uOffset == 0 &&
        (pos.iPreIFrame == EntryType::Key || (pos.iPreIFrame == EntryType::Run && !m_bIFrame)))
    {
        end = 0; // It has just been sent.
    }
    const Piece piece{entry.uOffset + pos.uOffset, end > pos.uOffset ? end - pos.uOffset : 0};
    if (piece.length > 0 || entry.uFrameType != EntryType::Key)
    {
        pos.iPreIFrame = entry.uFrameType;
    }

    if (growing && !m_bIFrame)
    {
        pos.uOffset = entry.uLength;
    }
    else
    {
        pos.iLocalPos += Step();
        pos.uOffset = 0;
    }
    return piece;
}

bool CGopStore::Read(const GopNode& gop, Container::Bytes& block)
{
    if (gop.pHeld)
    {
        block = *gop.pHeld;
        return true;
    }
    block.resize(gop.uLength);
    if (m_fileBuf.Fun_OutputBlock(gop.uOffset, block) != 0)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d] m_fileBuf Fun_OutputBlock failed.", m_stLogInfo.Handle());
        return false;
    }
    return true;
}

void CGopStore::ReplaySent(int64_t timeMs, const std::function<void(ByteView)>& sink)
{
    const auto handEntries = [&](const GopNode& gop, ByteView bytes, int first, int end) {
        for (int index = first; index < end; ++index)
        {
            sink(bytes.subspan(gop.Entry(index).uOffset, gop.Entry(index).uLength));
        }
    };

    const PosInfo& pos = m_stuPosInfo;
    const auto isPassed = [&](int index) { return m_bOutputStream ? index < pos.iGlobalPos : index > pos.iGlobalPos; };
    Container::Bytes block;
    for (int index = FindGop(timeMs); index < ListSize() && isPassed(index); index += Step())
    {
        if (Read(Listed(index), block))
        {
            handEntries(Listed(index), block, 0, Listed(index).EntryCount());
        }
    }

    if (!pos.bIFrame || !(IsInList() ? Read(Listed(pos.iGlobalPos), block) : IsInGopBeingBuilt()))
    {
        return;
    }
    const GopNode& gop = IsInList() ? Listed(pos.iGlobalPos) : m_builder.Gop();
    const ByteView bytes = IsInList() ? ByteView(block) : m_builder.Bytes();
    handEntries(gop, bytes, 0, 1);
    handEntries(gop, bytes, m_bOutputStream ? 1 : std::max(pos.iLocalPos + 1, 1),
                m_bOutputStream ? pos.iLocalPos : gop.EntryCount());
    if (pos.uOffset > 0 && pos.iLocalPos > 0)
    {
        sink(bytes.subspan(gop.Entry(pos.iLocalPos).uOffset, pos.uOffset));
    }
}

} // namespace BufferPool
