/*
 * Turns one coded frame into one MPEG-2 program stream pack. WritePack first settles how many PES
 * packets the frame needs and how long they are together, because the frame packet that precedes
 * them states that length. It then appends front to back: pack header, stream map for a key frame,
 * watermark for video, frame packet, PES packets. The helpers share no state and only append to
 * the buffer they are given.
 */
#include "Container/PackWriter.h"

#include "Container/ByteOrder.h"
#include "Container/ProgramStream.h"

namespace Container
{
namespace
{

using namespace ProgramStream;

constexpr uint64_t kTicksPerMs = 90;
constexpr size_t kPtsSize = 5;
// 65535 - 3 - 5 = 65527, so the two-byte packet length holds even with a PTS.
constexpr size_t kMaxPesPayload = kMaxPacketLength - (kPesHeaderSize - kPacketHeaderSize) - kPtsSize;
constexpr size_t kRoomForHeaders = 128;

void AppendStartCode(Bytes& out, uint8_t id)
{
    AppendBigEndian(out, kStartCodePrefix << 8 | id, kStartCodeSize);
}

/// A 33-bit time in its three parts, each followed by a marker bit: 36 bits.
uint64_t MarkedTime(int64_t timeMs)
{
    // The masks below keep 33 bits of the ticks, so the time wraps after about 26.5 hours. For
    // 1000 ms there are 90000 ticks, in parts 0, 2 and 24464.
    const uint64_t ticks = static_cast<uint64_t>(timeMs) * kTicksPerMs;
    const uint64_t markers = uint64_t{1} << 32 | 1 << 16 | 1;
    return (ticks >> 30 & 0x7) << 33 | (ticks >> 15 & 0x7FFF) << 17 | (ticks & 0x7FFF) << 1 | markers;
}

void AppendPackHeader(Bytes& out, int64_t timeMs)
{
    constexpr uint64_t kMpeg2 = uint64_t{1} << 46;
    constexpr uint32_t kGreatestRateAndNoStuffing = 0xFFFFFFF8;
    AppendStartCode(out, kPackHeader);
    // From the top: the tag 01, the 36 bits of time, a clock extension of zero and a last marker
    // bit.
    AppendBigEndian(out, kMpeg2 | MarkedTime(timeMs) << 10 | 1, 6);
    AppendBigEndian(out, kGreatestRateAndNoStuffing, 4);
}

// Takes the highest bit first and does not invert the result, as MPEG-2 sections require.
uint32_t Crc32(ByteView bytes)
{
    constexpr uint32_t kPolynomial = 0x04C11DB7;
    uint32_t crc = 0xFFFFFFFF;
    for (const uint8_t byte : bytes)
    {
        crc ^= uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit)
        {
            crc = crc << 1 ^ (crc >> 31 != 0 ? kPolynomial : 0);
        }
    }
    return crc;
}

// A codec that is not in the table adds no entry, and the map's lengths shrink with it.
template <typename Types, typename Codec>
void AppendMapEntry(Bytes& entries, const Types& types, Codec codec, uint8_t streamId)
{
    for (const auto& [known, type] : types)
    {
        if (known == codec)
        {
            entries.insert(entries.end(), {type, streamId, 0, 0}); // No descriptors.
        }
    }
}

void AppendStreamMap(Bytes& out, const Codecs& codecs)
{
    constexpr uint32_t kCurrentAndNoDescriptors = 0xE0FF0000;
    // Flags and descriptor length 4, entries' length 2, check sum 4. Two entries make it 18.
    constexpr size_t kLengthWithoutEntries = 10;
    constexpr size_t kEntrySize = 4;
    constexpr size_t kMostEntries = 2;

    // Room for both entries up front, which also keeps GCC 12 at -O3 from a false -Wstringop-overflow.
    Bytes entries;
    entries.reserve(kMostEntries * kEntrySize);
    AppendMapEntry(entries, kVideoTypes, codecs.video, kVideoStream);
    AppendMapEntry(entries, kAudioTypes, codecs.audio, kAudioStream);

    const size_t begin = out.size();
    AppendStartCode(out, kStreamMap);
    AppendBigEndian(out, kLengthWithoutEntries + entries.size(), 2);
    AppendBigEndian(out, kCurrentAndNoDescriptors, 4);
    AppendBigEndian(out, entries.size(), 2);
    AppendBytes(out, entries);
    // The sum is computed before it is appended, so it covers the map from its start code up to
    // here.
    AppendBigEndian(out, Crc32(ByteView(out).subspan(begin)), 4);
}

// A null `timeMs` leaves the PTS out. WritePack passes a time for a frame's first packet alone,
// which is also the one flagged as aligned.
void AppendPesHeader(Bytes& out, uint8_t streamId, size_t payloadSize, const int64_t* timeMs)
{
    constexpr uint16_t kMpeg2 = 0x8000;
    constexpr uint16_t kAlignedWithPts = 0x0480;
    constexpr uint64_t kPtsTag = uint64_t{2} << 36;

    const size_t optionalSize = timeMs != nullptr ? kPtsSize : 0;
    AppendStartCode(out, streamId);
    AppendBigEndian(out, kPesHeaderSize - kPacketHeaderSize + optionalSize + payloadSize, 2);
    AppendBigEndian(out, timeMs != nullptr ? kMpeg2 | kAlignedWithPts : kMpeg2, 2);
    AppendBigEndian(out, optionalSize, 1);
    if (timeMs != nullptr)
    {
        AppendBigEndian(out, kPtsTag | MarkedTime(*timeMs), kPtsSize);
    }
}

void AppendPrivatePacket(Bytes& out, uint16_t type, ByteView data)
{
    // The length is stored in words, so 5 bytes count as 2 words and get 3 zero bytes behind them.
    const size_t words = (data.size() + kWordSize - 1) / kWordSize;
    AppendPesHeader(out, kPrivateStream, kPrivateHeaderSize + words * kWordSize, nullptr);
    AppendBigEndian(out, type, 2);
    AppendBigEndian(out, words, 2);
    AppendBytes(out, data);
    out.resize(out.size() + words * kWordSize - data.size());
}

void AppendFramePacket(Bytes& out, const FrameInfo& frame, size_t packetsSize)
{
    Bytes data;
    data.reserve(kFramePacketSize);
    // The full 64-bit time, which does not wrap as the 33-bit ones do.
    AppendBigEndian(data, static_cast<uint64_t>(frame.timeMs), 8);
    AppendBigEndian(data, static_cast<uint16_t>(frame.zoneMinutes), 2);
    data.insert(data.end(), {static_cast<uint8_t>(frame.kind), 0});
    AppendBigEndian(data, packetsSize, 4);
    AppendPrivatePacket(out, kFramePacket, data);
}

} // namespace

Bytes WritePack(const FrameInfo& frame, ByteView payload, const PackOptions& options)
{
    // The lower bound keeps a setting of 0 from dividing by zero below.
    const size_t step = std::clamp<size_t>(options.maxPesPayload, 1, kMaxPesPayload);
    // An empty payload still gets one packet, which carries the PTS. 150000 bytes in steps of
    // 65000 make 3 packets and a packetsSize of 27 + 5 + 150000 = 150032.
    const size_t packetCount = std::max<size_t>((payload.size() + step - 1) / step, 1);
    const size_t packetsSize = packetCount * kPesHeaderSize + kPtsSize + payload.size();

    Bytes out;
    out.reserve(kRoomForHeaders + options.watermark.size() + packetsSize);
    AppendPackHeader(out, frame.timeMs);
    if (frame.IsKey())
    {
        AppendStreamMap(out, frame.codecs);
    }
    if (frame.IsVideo() && !options.watermark.empty())
    {
        AppendPrivatePacket(out, kWatermarkPacket, options.watermark);
    }
    AppendFramePacket(out, frame, packetsSize);

    for (size_t i = 0; i < packetCount; ++i)
    {
        const ByteView part = payload.subspan(i * step, std::min(step, payload.size() - i * step));
        AppendPesHeader(out, frame.IsVideo() ? kVideoStream : kAudioStream, part.size(),
                        i == 0 ? &frame.timeMs : nullptr);
        AppendBytes(out, part);
    }
    return out;
}

} // namespace Container
