/*
 * Cuts a byte stream that arrives in blocks of any size into packs, each with one frame, and flush
 * packets. Append collects bytes and Next tries to read a pack at the current position: a whole
 * one is consumed, an incomplete one waits for more bytes, and a damaged one is left by moving on
 * a single byte until another start fits. The packs hold views into the reader's buffer, so they
 * must be used or copied with ToFrame before the next Append.
 */
#include "Container/PackReader.h"

#include "Container/ByteOrder.h"
#include "Container/ProgramStream.h"

#include <cstring>

namespace Container
{
namespace
{

using namespace ProgramStream;

/// So many packets may stand before the frame packet. The limit keeps the work for a hostile stream linear.
constexpr int kMaxLeadingPackets = 64;

/// The year 10000. Later times, and those before 1970, are damage; so no reckoning with a frame's time overflows.
constexpr int64_t kEndOfTimeMs = 253402300800000;

constexpr uint8_t kStuffingMask = 0x07;
// The most bytes that FindPackStart needs to recognise a pack: header, full stuffing and the next
// start code.
constexpr size_t kMaxPackSignature = kPackHeaderSize + kStuffingMask + kStartCodeSize;
// The PES header can carry up to 255 further bytes, and the flush packet's content is one word.
constexpr size_t kMaxFlushPacketSize = kPesHeaderSize + 0xFF + kPrivateHeaderSize + kWordSize;

// Incomplete makes the reader stop and keep its place, so it may only be answered where more bytes
// can still settle the matter. Damaged makes it search on.
enum class Verdict
{
    Whole,
    Incomplete,
    Damaged,
};

struct Packet
{
    uint8_t id = 0;
    ByteView bytes;
};

struct PrivateData
{
    uint16_t type = 0;
    ByteView data;
};

bool HasStartCode(ByteView bytes)
{
    // The start code is three prefix bytes and an id. The shift drops the id, and the size check
    // makes it readable for the callers.
    return bytes.size() >= kStartCodeSize && ReadBigEndian<uint32_t>(bytes, 0) >> 8 == kStartCodePrefix;
}

/// The offset of the first start code with this id, or the size of `bytes`.
size_t FindStartCode(ByteView bytes, size_t from, uint8_t id)
{
    constexpr size_t kIdAt = kStartCodeSize - 1;
    // Looks for the id, the last byte of the start code, and then checks the prefix before it.
    // Beginning three bytes after `from` keeps a match from reaching back before `from`.
    for (size_t at = from + kIdAt; at < bytes.size(); ++at)
    {
        const auto* found = static_cast<const uint8_t*>(std::memchr(&bytes[at], id, bytes.size() - at));
        if (found == nullptr)
        {
            break;
        }
        at = static_cast<size_t>(found - bytes.data());
        if (HasStartCode(bytes.subspan(at - kIdAt)))
        {
            return at - kIdAt;
        }
    }
    return bytes.size();
}

Verdict ReadPacket(ByteView bytes, Packet& packet)
{
    if (bytes.size() < kPacketHeaderSize)
    {
        return Verdict::Incomplete;
    }
    packet.id = bytes[kStartCodeSize - 1];
    // Ids up to that of the pack header have no length field after them. Refusing them also stops
    // the walk when a new pack begins where a packet was expected.
    if (!HasStartCode(bytes) || packet.id <= kPackHeader)
    {
        return Verdict::Damaged;
    }
    // The length field does not count the start code or itself, so the header is added. A field of
    // 10 means kPacketHeaderSize + 10 bytes.
    const size_t size = kPacketHeaderSize + ReadBigEndian<uint16_t>(bytes, kStartCodeSize);
    if (bytes.size() < size)
    {
        return Verdict::Incomplete;
    }
    packet.bytes = bytes.first(size);
    return Verdict::Whole;
}

std::optional<ByteView> PesPayload(ByteView packet)
{
    // The last byte of the fixed header tells how many optional header bytes follow. The first
    // test must come first, since it allows that byte to be read.
    if (packet.size() < kPesHeaderSize || packet.size() < kPesHeaderSize + packet[kPesHeaderSize - 1])
    {
        return std::nullopt;
    }
    return packet.subspan(kPesHeaderSize + packet[kPesHeaderSize - 1]);
}

/// Type 0 for a packet that is none of ours.
PrivateData ReadPrivateData(const Packet& packet)
{
    const auto payload = packet.id == kPrivateStream ? PesPayload(packet.bytes) : std::nullopt;
    if (!payload || payload->size() < kPrivateHeaderSize)
    {
        return {};
    }
    // The length is given in words. Anything in the packet beyond it is left out of the data.
    const size_t size = ReadBigEndian<uint16_t>(*payload, 2) * kWordSize;
    if (payload->size() < kPrivateHeaderSize + size)
    {
        return {};
    }
    return {ReadBigEndian<uint16_t>(*payload, 0), payload->subspan(kPrivateHeaderSize, size)};
}

template <typename Types, typename Codec>
void NoteStreamType(const Types& types, uint8_t type, Codec& codec)
{
    // An unknown type leaves the codec as it was.
    for (const auto& [known, knownType] : types)
    {
        if (knownType == type)
        {
            codec = known;
        }
    }
}

Codecs ReadStreamMap(ByteView map)
{
    constexpr size_t kDescriptorsLengthAt = 8;
    constexpr size_t kEntrySize = 4;
    constexpr size_t kCrcSize = 4;

    Codecs codecs;
    if (map.size() < kDescriptorsLengthAt + 2)
    {
        return codecs;
    }
    // Skips the descriptors and then the two-byte length of the entries. Without descriptors the
    // first entry is at 8 + 2 + 0 + 2 = 12.
    size_t at = kDescriptorsLengthAt + 2 + ReadBigEndian<uint16_t>(map, kDescriptorsLengthAt) + 2;
    // An entry is a type, an id and the two-byte length of its own descriptors, which are skipped
    // as well. The last four bytes are the CRC: a map of 20 bytes has room for one entry at 12,
    // and the next try at 16 stops the loop.
    for (; at + kEntrySize + kCrcSize <= map.size(); at += kEntrySize + ReadBigEndian<uint16_t>(map, at + 2))
    {
        NoteStreamType(kVideoTypes, map[at], codecs.video);
        NoteStreamType(kAudioTypes, map[at], codecs.audio);
    }
    return codecs;
}

/// Answers the length of the PES packets that follow, or nothing for values that no writer gives.
std::optional<size_t> ReadFramePacket(ByteView data, FrameInfo& frame)
{
    if (data.size() < kFramePacketSize)
    {
        return std::nullopt;
    }
    frame.timeMs = ReadBigEndian<int64_t>(data, 0);
    frame.zoneMinutes = ReadBigEndian<int16_t>(data, 8);
    frame.kind = ReadBigEndian<FrameKind>(data, 10);
    const bool isKnown = frame.IsKey() || frame.kind == FrameKind::Predicted || frame.kind == FrameKind::Audio;
    // The kind was read straight from the bytes and may be no value of the enum, so it is checked
    // before the frame is accepted.
    if (!isKnown || frame.timeMs < 0 || frame.timeMs >= kEndOfTimeMs)
    {
        return std::nullopt;
    }
    return ReadBigEndian<uint32_t>(data, 12);
}

/// Calls `take` with each part of the frame. False when the packets do not fill their room exactly.
template <typename Take>
bool ForEachPayload(const Pack& pack, Take take)
{
    const uint8_t streamId = pack.IsVideo() ? kVideoStream : kAudioStream;
    Packet packet;
    // ReadPacket answers Whole only with at least a packet header, so each step makes progress.
    // Packets of other streams are skipped, but must still be well formed.
    for (ByteView rest = pack.packets; !rest.empty(); rest = rest.subspan(packet.bytes.size()))
    {
        if (ReadPacket(rest, packet) != Verdict::Whole)
        {
            return false;
        }
        if (packet.id == streamId)
        {
            const auto payload = PesPayload(packet.bytes);
            if (!payload)
            {
                return false;
            }
            take(*payload);
        }
    }
    return true;
}

/// The length of the pack header that `bytes` begin with, or 0 when its marker bits are wrong.
size_t PackHeaderSize(ByteView bytes)
{
    constexpr uint64_t kMarkerMask = 0xC400040004010000;
    constexpr uint64_t kMarkers = 0x4400040004010000;
    // Compares only the fixed bits that lie among the clock and rate fields. The caller must have
    // checked that kPackHeaderSize bytes are there.
    const bool isMarked = (ReadBigEndian<uint64_t>(bytes, kStartCodeSize) & kMarkerMask) == kMarkers;
    // The low three bits of the last header byte give the number of stuffing bytes, 0 to 7.
    return isMarked ? kPackHeaderSize + (bytes[kPackHeaderSize - 1] & kStuffingMask) : 0;
}

/// Takes the `size` bytes of PES packets at `begin` as the pack's frame.
Verdict ReadFrame(ByteView bytes, size_t begin, size_t size, size_t& searched, Pack& pack)
{
    const size_t end = begin + size;
    const ByteView present = bytes.first(std::min(end, bytes.size()));

    // A pack that was cut short must not swallow the ones that follow it.
    if (end > kMaxPackSize || FindPackStart(present, std::max(begin, searched)) < present.size())
    {
        return Verdict::Damaged;
    }
    // The next call need not search these bytes again. It goes back by one signature, because a
    // pack start at the very end may have been cut off and so not recognised yet.
    if (present.size() < end)
    {
        searched = present.size() - std::min(present.size(), kMaxPackSignature);
        return Verdict::Incomplete;
    }
    pack.bytes = present;
    pack.packets = present.subspan(begin);
    // Walks the packets once to check them and to add up the payload, so that CopyPayload can rely
    // on both. A frame without payload counts as damaged.
    const bool isSound = ForEachPayload(pack, [&](ByteView part) { pack.payloadSize += part.size(); });
    return isSound && pack.payloadSize > 0 ? Verdict::Whole : Verdict::Damaged;
}

Verdict ReadPack(ByteView bytes, size_t& searched, Pack& pack)
{
    if (bytes.size() < kPackHeaderSize)
    {
        return Verdict::Incomplete;
    }
    size_t at = PackHeaderSize(bytes);
    // Wrong marker bits give an `at` of 0, so the loop is skipped and the pack is damaged. Packets
    // of unknown type are passed over, but count towards the limit.
    for (int count = 0; at != 0 && count < kMaxLeadingPackets; ++count)
    {
        Packet packet;
        // Stuffing can put `at` beyond the bytes that have arrived. It is capped, and the empty
        // rest then reads as incomplete.
        if (const Verdict verdict = ReadPacket(bytes.subspan(std::min(at, bytes.size())), packet);
            verdict != Verdict::Whole)
        {
            return verdict;
        }
        at += packet.bytes.size();

        const PrivateData content = ReadPrivateData(packet);
        if (packet.id == kStreamMap)
        {
            // A map replaces both codecs, also when it names only one of them.
            pack.codecs = ReadStreamMap(packet.bytes);
        }
        else if (content.type == kWatermarkPacket)
        {
            pack.watermark = content.data;
        }
        else if (content.type == kFramePacket)
        {
            const auto size = ReadFramePacket(content.data, pack);
            // `at` is already past the frame packet, where the frame's PES packets begin.
            return size ? ReadFrame(bytes, at, *size, searched, pack) : Verdict::Damaged;
        }
    }
    return Verdict::Damaged;
}

Verdict ReadFlushPacket(ByteView bytes, Pack& pack)
{
    Packet packet;
    const Verdict verdict = ReadPacket(bytes, packet);
    if (verdict == Verdict::Incomplete)
    {
        // Any private packet may begin like a flush packet. Waiting is worthwhile only while the
        // length is unknown or small enough; otherwise a chance start code with a large length
        // would hold up the stream.
        const bool mayBeFlush =
            bytes.size() < kPacketHeaderSize ||
            kPacketHeaderSize + ReadBigEndian<uint16_t>(bytes, kStartCodeSize) <= kMaxFlushPacketSize;
        return mayBeFlush ? Verdict::Incomplete : Verdict::Damaged;
    }
    const PrivateData content = ReadPrivateData(packet);
    // A flush packet is a watermark packet whose content is a single word of 0.
    pack.isFlush = content.type == kWatermarkPacket && content.data.size() == kWordSize &&
                   ReadBigEndian<uint32_t>(content.data, 0) == 0;
    pack.bytes = packet.bytes;
    return pack.isFlush ? Verdict::Whole : Verdict::Damaged;
}

/// Whether a pack or the flush packet may begin here.
bool MayBeginPack(ByteView bytes)
{
    return HasStartCode(bytes) &&
           (bytes[kStartCodeSize - 1] == kPackHeader || bytes[kStartCodeSize - 1] == kPrivateStream);
}

} // namespace

// A start code alone may be chance, so a whole header and the start of a packet are asked for.
size_t FindPackStart(ByteView bytes, size_t from)
{
    for (size_t at = FindStartCode(bytes, from, kPackHeader); at + kPackHeaderSize <= bytes.size();
         at = FindStartCode(bytes, at + 1, kPackHeader))
    {
        const size_t size = PackHeaderSize(bytes.subspan(at));
        // A candidate whose following start code has not arrived is passed over, so the answer is
        // bytes.size() as if there were none.
        if (size != 0 && at + size <= bytes.size() && HasStartCode(bytes.subspan(at + size)))
        {
            return at;
        }
    }
    return bytes.size();
}

void Pack::CopyPayload(uint8_t* destination) const
{
    // The destination needs room for payloadSize bytes. The result is not checked, because
    // ReadFrame made the same walk over these packets before it accepted the pack.
    ForEachPayload(*this, [&](ByteView part) { destination = std::copy(part.begin(), part.end(), destination); });
}

Frame Pack::ToFrame() const
{
    Frame frame{{*this}, Bytes(payloadSize)};
    CopyPayload(frame.data.data());
    return frame;
}

void CPackReader::Append(ByteView block)
{
    // Moving the rest to the front costs no more than what was consumed since the last move.
    if (m_uPosition >= m_vBuffer.size() - m_uPosition)
    {
        m_vBuffer.erase(m_vBuffer.begin(), m_vBuffer.begin() + static_cast<ptrdiff_t>(m_uPosition));
        m_uPosition = 0;
    }
    AppendBytes(m_vBuffer, block);
}

std::optional<Pack> CPackReader::Next()
{
    // Every `continue` and every damaged start moves on by one byte. The last three bytes are
    // kept, as they may be the beginning of a start code.
    for (; Pending().size() >= kStartCodeSize; Advance(1))
    {
        const ByteView bytes = Pending();
        if (!MayBeginPack(bytes))
        {
            continue;
        }
        Pack pack;
        // A pack without a stream map takes the codecs of the last whole pack. They are stored
        // below only once a pack is whole, so a damaged one cannot change them.
        pack.codecs = m_codecs;
        const bool isPack = bytes[kStartCodeSize - 1] == kPackHeader;
        const Verdict verdict = isPack ? ReadPack(bytes, m_uSearched, pack) : ReadFlushPacket(bytes, pack);
        if (verdict == Verdict::Incomplete)
        {
            // Nothing is consumed, so after the next Append the same pack is tried again and
            // m_uSearched still holds.
            break;
        }
        if (verdict == Verdict::Whole)
        {
            m_codecs = pack.codecs;
            Advance(pack.bytes.size());
            return pack;
        }
        // Only failed pack headers count; a private packet that is no flush is merely skipped.
        m_uDamagedPacks += isPack ? 1 : 0;
    }
    return std::nullopt;
}

ByteView CPackReader::Pending() const
{
    return ByteView(m_vBuffer).subspan(m_uPosition);
}

void CPackReader::Clear()
{
    // Only the bytes are dropped. The codecs and the count of damaged packs stay.
    Advance(Pending().size());
}

void CPackReader::Advance(size_t count)
{
    m_uPosition += count;
    // The searched offset is measured from the current position, so it means nothing once that
    // moves.
    m_uSearched = 0;
}

} // namespace Container
