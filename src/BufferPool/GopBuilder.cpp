/*
 * Collects the packets of a GOP into one block of bytes, in the order they arrive, and keeps a
 * list of entries in the order of play that point into it. Begin must come first, since Append
 * drops packets while there is no key frame. For a backward source the two orders differ, so an
 * entry's place in the list says nothing about its offset.
 */
#include "BufferPool/GopBuilder.h"

namespace BufferPool
{

bool CGopBuilder::IsRepeatedBy(const Packet& key) const
{
    return m_bReverse && !m_GopNode.IsEmpty() && m_GopNode.KeyTime() == key.timeMs;
}

CGopBuilder::Outcome CGopBuilder::Begin(const Packet& key, bool reverse)
{
    Reset();
    // The GOP is already empty here, so the packets after an oversized key frame come back as
    // NoKeyFrame.
    if (key.bytes.size() > kMaxGopLength)
    {
        return Outcome::TooLong;
    }
    m_bReverse = reverse;
    m_bPreIFrame = true;
    OpenNewEntry(EntryType::Key);
    AddToOpenEntry(key);
    return Outcome::NewEntry;
}

CGopBuilder::Outcome CGopBuilder::Append(const Packet& packet)
{
    if (m_GopNode.IsEmpty())
    {
        return Outcome::NoKeyFrame;
    }
    // Stays set until Reset, so that no smaller packet slips in behind a gap.
    m_bFull = m_bFull || m_vWriteBlock.size() + packet.bytes.size() > kMaxGopLength;
    if (m_bFull)
    {
        return Outcome::TooLong;
    }

    const bool deep = packet.kind == PacketKind::Deep;
    // Sound leaves the flag alone: key, sound, predicted still opens a run.
    const bool opensEntry = deep || (packet.kind == PacketKind::Predicted && m_bPreIFrame);
    if (opensEntry)
    {
        m_bPreIFrame = false;
        OpenNewEntry(deep ? EntryType::Deep : EntryType::Run);
    }
    AddToOpenEntry(packet);
    return opensEntry ? Outcome::NewEntry : Outcome::Appended;
}

void CGopBuilder::Cut()
{
    constexpr int kKeyFrameAndOpenEntry = 2;
    if (!m_bReverse)
    {
        m_GopNode.bWholeRight = false;
    }
    else if (m_GopNode.EntryCount() > kKeyFrameAndOpenEntry)
    {
        m_GopNode.bWholeLeft = false;
        // The entry's bytes stay in the block, so the other offsets still hold.
        m_GopNode.dSmartNode.erase(m_GopNode.dSmartNode.begin() + m_iOpenEntry);
    }
    else
    {
        Reset();
    }
}

void CGopBuilder::Reset()
{
    m_GopNode = {};
    m_vWriteBlock.clear();
    m_iOpenEntry = 0;
    m_bPreIFrame = false;
    m_bFull = false;
}

void CGopBuilder::OpenNewEntry(EntryType type)
{
    // Backward, each new entry goes in at index 1: deep 2, deep 1, run arrive, and key, run, deep
    // 1, deep 2 are listed.
    m_iOpenEntry = m_bReverse ? std::min(1, m_GopNode.EntryCount()) : m_GopNode.EntryCount();
    SmartNode entry;
    entry.uFrameType = type;
    entry.uOffset = m_GopNode.uLength;
    m_GopNode.dSmartNode.insert(m_GopNode.dSmartNode.begin() + m_iOpenEntry, entry);
}

void CGopBuilder::AddToOpenEntry(const Packet& packet)
{
    m_vWriteBlock.insert(m_vWriteBlock.end(), packet.bytes.begin(), packet.bytes.end());
    m_GopNode.uLength = static_cast<uint32_t>(m_vWriteBlock.size());

    SmartNode& entry = m_GopNode.dSmartNode[static_cast<size_t>(m_iOpenEntry)];
    entry.uLength = m_GopNode.uLength - entry.uOffset;
    // A deep frame of 5000 bytes and a predicted one of 1000 give uLength 6000 and uILength 5000.
    // A run keeps 0.
    if (entry.uFrameType == EntryType::Key || packet.kind == PacketKind::Deep)
    {
        entry.uILength = entry.uLength;
    }
    if (packet.kind != PacketKind::Other && packet.timeMs != 0)
    {
        entry.times.Add(packet.timeMs);
    }
}

} // namespace BufferPool
