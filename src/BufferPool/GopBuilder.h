#pragma once

#include "BufferPool/GopNode.h"

namespace BufferPool
{

/// Gathers the packets of one GOP in memory, and sorts them into entries.
///
/// A forward source sends a GOP in the order of play. A backward one sends its entries last to first, and repeats the
/// key frame before the run that follows it: key, deep 2, deep 1, key, run.
class CGopBuilder
{
public:
    enum class Outcome
    {
        Appended,
        NewEntry,
        NoKeyFrame, ///< Dropped: there is no GOP to add it to.
        TooLong,    ///< Dropped, as all that follows it in this GOP will be.
    };

    /// Whether `key` only repeats the key frame of the GOP being built.
    bool IsRepeatedBy(const Packet& key) const;

    /// Takes note of a repeated key frame: the next predicted frame begins a run.
    void RepeatKeyFrame() { m_bPreIFrame = true; }

    /// Forgets the present GOP, and begins the next with its key frame.
    Outcome Begin(const Packet& key, bool reverse);
    Outcome Append(const Packet& packet);

    /// The source was cut. Of a backward one only the finished entries are of use, and the key frame alone is not.
    void Cut();
    void Reset();

    const GopNode& Gop() const { return m_GopNode; }
    ByteView Bytes() const { return m_vWriteBlock; }

    /// The index of the entry that is still growing.
    int OpenEntry() const { return m_iOpenEntry; }

private:
    void OpenNewEntry(EntryType type);
    void AddToOpenEntry(const Packet& packet);

    GopNode m_GopNode;
    Container::Bytes m_vWriteBlock;
    int m_iOpenEntry = 0;
    bool m_bReverse = false;
    bool m_bPreIFrame = false; ///< The last video frame was the key frame.
    bool m_bFull = false;
};

} // namespace BufferPool
