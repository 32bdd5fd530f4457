#pragma once

#include "BufferPool/FileBufPool.h"
#include "BufferPool/GopBuilder.h"
#include "Common/LogContext.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>

namespace BufferPool
{

/// The fill level of a pool that has nothing buffered ahead. It is not 0, which says nothing about the level.
constexpr float kEmptyLevel = 0.01F;

/// Where the output stands.
struct PosInfo
{
    /// As `iLocalPos`: the first entry in the direction of the output.
    static constexpr int kWholeGop = -1;

    int iGlobalPos = 0; ///< An index of the list. -1 and the list's size are its edges, where the input adds.
    int iLocalPos = kWholeGop;
    uint32_t uOffset = 0;                   ///< The bytes of that entry that have been sent.
    bool bIFrame = false;                   ///< The GOP's key frame has been sent.
    EntryType iPreIFrame = EntryType::None; ///< The entry that was handled last.
};

/// The GOPs of a recording in the order of their times, with their bytes in a file ring, and a read position that walks
/// them in either direction. A forward source adds at the back and a backward one at the front; when the ring is full,
/// the other end gives way. It has no thread and no lock: CMemBufPool brings those.
class CGopStore
{
public:
    static constexpr uint32_t kRingSize = 200 * kMebibyte;

    /// The list stays below this, so that the slot of a new GOP never overlaps a listed one.
    static constexpr uint32_t kMaxTotality = kRingSize - kMaxGopLength;

    /// What the input may run ahead of the output. It leaves room for the longest GOP, and for what has been sent and
    /// not yet shown, to which a turn comes back.
    static constexpr uint32_t kMaxAhead = 140 * kMebibyte;

    /// The bytes ahead that make the fill level 1.
    static constexpr uint32_t kFullLevel = 100 * kMebibyte;

    struct Block
    {
        ByteView bytes;     ///< Good until the next NextBlock, whatever else is called meanwhile.
        float level = 0.0F; ///< Given with the first block of a GOP, and with those of the GOP being built.
    };

    [[nodiscard]] bool Open(const std::string& folder);
    void Close();
    void SetLinkInfo(int handle, const std::string& linkInfo);

    /// Drops all GOPs. The direction of the output stays.
    void Clear();

    // The input

    /// Says which way the source of the coming packets runs.
    void SetInput(bool reverse);
    bool IsInputReverse() const { return !m_bInputStream; }

    /// True when the packet has finished a GOP that is now listed.
    bool InputFrame(const Packet& packet);

    /// Finishes the GOP being built. True when it is now listed.
    bool PushGopBufData(bool whole);

    /// False while one more GOP could push out GOPs that the output still needs.
    bool HasRoom() const;

    /// Whether a write to the ring has failed since Open. The GOP that it was for is held in memory, as is every one
    /// after it that the ring does not take either.
    bool IsRingLost() const { return m_bRingLost; }
    /// Whether the output runs the input's way, and has sent every listed GOP.
    bool HasSentTheList() const { return m_bInputStream == m_bOutputStream && IsAtInputEdge(); }

    /// Whether the recording ends at the edge where the input adds. It stays so until GOPs are dropped there.
    void SetInputEnded(bool ended) { EndedAt(IsInputReverse()) = ended; }
    bool HasEnded(bool reverse) const { return m_aEnded[reverse ? 1 : 0]; }

    /// From now on, GOPs that are listed already are left out, up to the one that joins on to the list.
    void CheckStream(bool check) { m_bCheckStream = check; }
    bool IsCheckingStream() const { return m_bCheckStream; }

    /// Gives the check up at a GOP that lies far off, if it is among the next `count`.
    void LimitCheck(int count) { m_iFindGOPNum = count; }

    // The output

    void SetOutput(bool reverse) { m_bOutputStream = !reverse; }
    bool IsOutputReverse() const { return !m_bOutputStream; }
    void SetIFrame(bool keyFramesOnly) { m_bIFrame = keyFramesOnly; }

    /// Moves to the entry that holds `timeMs`; when no GOP does, to the edge that the output runs towards.
    void Seek(int64_t timeMs);

    /// Nothing when the output has reached the edge, and has sent what there is of the GOP being built.
    std::optional<Block> NextBlock();
    /// Whether the output waits for more of the GOP being built, which the input adds in its direction.
    bool FollowsGopBeingBuilt() const { return m_bInputStream == m_bOutputStream && IsInGopBeingBuilt(); }

    /// Hands `sink` what has been sent, from the GOP that holds `timeMs` on.
    void ReplaySent(int64_t timeMs, const std::function<void(ByteView)>& sink);

    // What is buffered

    /// The bytes from the read position's GOP to the edge ahead, as a share of kFullLevel.
    float Level() const;
    const std::deque<GopNode>& List() const { return m_dGopNode; }
    const GopNode& GopBeingBuilt() const { return m_builder.Gop(); }
    const PosInfo& Position() const { return m_stuPosInfo; }

private:
    /// A stretch of the bytes of the GOP at the read position.
    struct Piece
    {
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    int ListSize() const { return static_cast<int>(m_dGopNode.size()); }
    const GopNode& Listed(int index) const { return m_dGopNode[static_cast<size_t>(index)]; }
    int Step() const { return m_bOutputStream ? 1 : -1; }
    int Edge(bool forward) const { return forward ? ListSize() : -1; }
    bool IsInList() const { return m_stuPosInfo.iGlobalPos >= 0 && m_stuPosInfo.iGlobalPos < ListSize(); }
    bool IsAtInputEdge() const { return m_stuPosInfo.iGlobalPos == Edge(m_bInputStream); }
    bool IsInGopBeingBuilt() const { return IsAtInputEdge() && !m_bCheckStream && !m_builder.Gop().IsEmpty(); }
    bool& EndedAt(bool front) { return m_aEnded[front ? 1 : 0]; }
    void MoveTo(int gopIndex) { m_stuPosInfo = {.iGlobalPos = gopIndex}; }
    uint32_t BytesAhead() const;

    // GopStore.cpp
    void NoteOutcome(CGopBuilder::Outcome outcome, const Packet& packet);
    bool ConcatStreams(GopNode& gop);
    bool ReplaceCutBack(const GopNode& gop);
    bool CompleteCutFront(GopNode& gop) const;
    bool Store(GopNode& gop);
    void Evict();

    // GopWalk.cpp
    int FindGop(int64_t timeMs) const;
    int FindEntry(const GopNode& gop, int64_t timeMs) const;
    [[nodiscard]] bool Read(const GopNode& gop, Container::Bytes& block);
    std::optional<Block> NextOfListedGop();
    std::optional<Block> NextOfGopBeingBuilt();
    std::optional<Piece> ChoosePiece(const GopNode& gop, std::optional<int> growingEntry);
    Piece TakeKeyFrame(const GopNode& gop);
    Piece TakeEntry(const GopNode& gop, bool growing);

    LogContext m_stLogInfo;
    CFileBufPool m_fileBuf;
    bool m_bRingLost = false;
    std::deque<GopNode> m_dGopNode;
    uint32_t m_uBufferTotality = 0; ///< The sum of the list's slots.
    std::array<bool, 2> m_aEnded{}; ///< At the back, and at the front.

    CGopBuilder m_builder;
    bool m_bInputStream = true; ///< Forward.
    bool m_bFirstData = true;
    bool m_bTailLost = false;
    bool m_bCheckStream = false;
    int m_iFindGOPNum = 0;

    PosInfo m_stuPosInfo;
    bool m_bOutputStream = true; ///< Forward.
    bool m_bIFrame = false;
    Container::Bytes m_vReadBlock;
    std::optional<uint32_t> m_iCopyFileGop; ///< The ring offset of the GOP that the read block holds.
};

} // namespace BufferPool
