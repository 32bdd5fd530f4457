#pragma once

#include "Container/Frame.h"

#include <optional>

namespace Container
{

/// No pack is longer than this, so a reader that is drained after each block holds no more.
constexpr size_t kMaxPackSize = 20 << 20;

/// One whole pack, or the flush packet. The views point into the reader and hold until its next Append or Clear.
struct Pack : FrameInfo
{
    bool isFlush = false;   ///< The flush packet: the decoder shows all that it holds. Only `bytes` is set.
    ByteView bytes;         ///< As they came, so packs joined end to end are a stream again.
    ByteView watermark;     ///< The OSD buffer for this picture (see Watermark.h), or empty.
    ByteView packets;       ///< The PES packets that make up the frame.
    size_t payloadSize = 0; ///< The length of the frame without its PES headers.

    /// Writes the coded frame, `payloadSize` bytes, to `destination`.
    void CopyPayload(uint8_t* destination) const;

    Frame ToFrame() const;
};

/// Where the first pack at or after `from` begins, or the size of `bytes`.
size_t FindPackStart(ByteView bytes, size_t from = 0);

/// Cuts a stream into packs, however its blocks are cut. It steps over a head and over garbage, and after damage it
/// goes on at the next pack. Not thread-safe.
class CPackReader
{
public:
    void Append(ByteView block);

    /// The next pack, as soon as its last byte has been appended.
    std::optional<Pack> Next();

    /// The bytes that Next has neither handed out nor stepped over.
    ByteView Pending() const;

    /// Drops the pending bytes. The codecs stay known.
    void Clear();

    /// How many packs have begun and then proved damaged.
    uint64_t DamagedPacks() const { return m_uDamagedPacks; }

private:
    void Advance(size_t count);

    Bytes m_vBuffer;
    size_t m_uPosition = 0; ///< Where the pending bytes begin.
    size_t m_uSearched = 0; ///< So many of them are known not to hold the start of a second pack.
    Codecs m_codecs;
    uint64_t m_uDamagedPacks = 0;
};

} // namespace Container
