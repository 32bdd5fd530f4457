/*
 * Checks the pack format from both ends: packs made by the writer go through the analyser's C
 * interface and through the pack reader, and must come out byte for byte or field for field. The
 * analyser tests share one set of packs chosen to mislead a search for start codes, and vary how
 * the stream is cut and damaged. The remaining tests feed the reader bytes written by hand, and
 * check the watermark's layout and its refusal when altered.
 */
#include "Analysis/Analysis.h"
#include "Container/ByteOrder.h"
#include "Container/Head.h"
#include "Container/PackReader.h"
#include "Container/PackWriter.h"
#include "Container/Watermark.h"

#include <gtest/gtest.h>

#include <random>

namespace Container
{
namespace
{

constexpr int64_t kTimeMs = 1'704'067'200'000; // 2024-01-01T00:00:00Z
constexpr Codecs kCodecs{VideoCodec::H265, AudioCodec::ALaw};

// The size is also the seed, so a size gives the same bytes in every run and a failure can be
// repeated.
Bytes Noise(size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    Bytes bytes(size);
    std::ranges::generate(bytes, [&] { return static_cast<uint8_t>(random()); });
    return bytes;
}

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
    {
        AppendBytes(joined, part);
    }
    return joined;
}

/// Packs that hold a pack's start code by chance: in a time, in a byte count and in sound.
std::vector<Bytes> AwkwardPacks()
{
    // The first frame exceeds the 65'535 bytes that a PES length can state, so it needs several
    // packets. The second one's time, as eight big-endian bytes, reads 00 00 01 BA 44 00 04 00,
    // the beginning of a pack header; its 900 bytes take nine PES packets. The third has 428 bytes
    // of data and 14 of PES header, which makes its byte count 00 00 01 BA.
    return {WritePack({FrameKind::Key, kTimeMs, 0, kCodecs}, Noise(70'000)),
            WritePack({FrameKind::Predicted, 0x1BA44000400, 0, kCodecs}, Noise(900), {.maxPesPayload = 100}),
            WritePack({FrameKind::Predicted, kTimeMs, 0, kCodecs}, Noise(0x1BA - 14)),
            WritePack({FrameKind::Audio, kTimeMs, 0, kCodecs}, Join({{0, 0, 1, 0xBA}, Noise(40)}))};
}

std::vector<Bytes> Analyse(ByteView stream, size_t blockSize)
{
    const Analysis::StreamPtr analyser(ZVXANA_CreateStreamEx(0, nullptr));
    std::vector<Bytes> packets;
    for (size_t at = 0; at < stream.size(); at += blockSize)
    {
        const auto size = static_cast<uint32_t>(std::min(blockSize, stream.size() - at));
        EXPECT_EQ(ZVXANA_InputData(analyser.get(), &stream[at], size), 1);
        // Everything that is ready is taken after each block, and the bytes are copied out because
        // the packet only points to them.
        for (ZVXANA_PACKET packet; ZVXANA_GetOnePacketEx(analyser.get(), &packet) == 0;)
        {
            packets.emplace_back(packet.pPacketBuffer, packet.pPacketBuffer + packet.dwPacketSize);
        }
    }
    return packets;
}

TEST(Analyser, GivesTheOriginalPacksHoweverTheStreamIsCut)
{
    const std::vector<Bytes> packs = AwkwardPacks();
    const HeadBytes head = WriteHead({.codecs = kCodecs});
    const Bytes stream = Join({{head.begin(), head.end()}, {kFlushPacket.begin(), kFlushPacket.end()}, Join(packs)});
    // The smallest blocks split every start code and length field, while the largest holds the
    // whole stream. The head and the flush packet must give no packets of their own.
    for (const size_t blockSize : {1, 2, 7, 188, 65'536, 1'000'000})
    {
        EXPECT_EQ(Analyse(stream, blockSize), packs) << blockSize;
    }
}

TEST(Analyser, GoesOnAtTheNextPackAfterDamage)
{
    const std::vector<Bytes> packs = AwkwardPacks();
    // This pack has a start code inside its time, so its remains offer a false beginning to resume
    // at.
    const Bytes& victim = packs[1];
    const auto cutAt = [&](ptrdiff_t size) { return Bytes(victim.begin(), victim.begin() + size); };
    const auto spoiltAt = [&](size_t at) {
        Bytes bytes = victim;
        bytes[at] ^= 0x55;
        return bytes;
    };
    // The offsets follow the victim's layout: the pack header takes bytes 0 to 13, the frame
    // packet begins at 14, its time is at 27 to 34 and its byte count at 39 to 42, and the first
    // PES packet begins at 43. Spoiling byte 40 thus adds 0x550000 to the count, and byte 45 is
    // the 01 of a start code.
    const std::pair<const char*, Bytes> cases[] = {
        {"cut in the header", cutAt(9)},
        {"cut in the frame packet", cutAt(30)},
        {"cut in the frame", cutAt(500)},
        {"cut in the last PES packet", cutAt(std::ssize(victim) - 30)},
        {"without its beginning", Bytes(victim.begin() + 20, victim.end())},
        {"a byte count that is too great", spoiltAt(40)},
        {"a time beyond the calendar", spoiltAt(27)},
        {"a broken PES start code", spoiltAt(45)},
        {"noise", Noise(5'000)},
    };
    for (const auto& [name, damaged] : cases)
    {
        for (const size_t blockSize : {1, 100'000})
        {
            // Only the damaged pack may be lost. The pack right behind it must survive, even where
            // the damage claims more bytes than it has.
            EXPECT_EQ(Analyse(Join({packs[2], damaged, packs[3], packs[2]}), blockSize),
                      (std::vector{packs[2], packs[3], packs[2]}))
                << name;
        }
    }
}

TEST(Analyser, GarbageGivesNothingAndIsNotKept)
{
    const Analysis::StreamPtr analyser(ZVXANA_CreateStreamEx(0, HeadBytes{}.data()));
    const Bytes garbage = Noise(1 << 20);
    ZVXANA_PACKET packet;
    ASSERT_EQ(ZVXANA_InputData(analyser.get(), garbage.data(), 1 << 20), 1);
    EXPECT_NE(ZVXANA_GetOnePacketEx(analyser.get(), &packet), 0);

    Bytes rest(1000);
    auto size = static_cast<uint32_t>(rest.size());
    EXPECT_EQ(ZVXANA_GetRemainData(analyser.get(), rest.data(), &size), 0);
    // Null data is accepted together with the flush value, but not with an ordinary size.
    EXPECT_EQ(ZVXANA_InputData(analyser.get(), nullptr, ZVXANA_FLUSH), 1);
    EXPECT_EQ(ZVXANA_InputData(analyser.get(), nullptr, 10), 0);
    EXPECT_EQ(ZVXANA_GetLastErrorH(analyser.get()), ZVXANA_ERROR_PARAMETER);
}

TEST(Analyser, TellsTheCamerasWallClock)
{
    const Bytes pack = WritePack({FrameKind::Key, kTimeMs + 1'234, -210, kCodecs}, Noise(10));
    const Analysis::StreamPtr analyser(ZVXANA_CreateStreamEx(0, nullptr));
    // A refused block yields no packet, which the assertion below catches.
    static_cast<void>(ZVXANA_InputData(analyser.get(), pack.data(), static_cast<uint32_t>(pack.size())));
    ZVXANA_PACKET packet;
    ASSERT_EQ(ZVXANA_GetOnePacketEx(analyser.get(), &packet), 0);
    // The zone is 210 minutes behind UTC, so 00:00:01.234 on 1 January becomes 20:30:01.234 on the
    // day before. The UTC time below stays as it was written.
    EXPECT_EQ((std::vector{packet.dwYear, packet.dwMonth, packet.dwDay, packet.dwHour, packet.dwMinute, packet.dwSecond,
                           packet.dwMillisecond}),
              (std::vector<uint32_t>{2023, 12, 31, 20, 30, 1, 234}));
    EXPECT_EQ(packet.tUtcTime, kTimeMs + 1'234);
    EXPECT_EQ(packet.nPacketType, ZVXANA_PACKET_KEY);
}

TEST(PackReader, TakesTheFormatFromOtherWriters)
{
    // The low three bits of 0xFA announce the two stuffing bytes after it. The frame packet's byte
    // count of 31 covers whole PES packets, headers and padding included: 14 for "ab", 7 for the
    // padding and 10 for "c".
    const Bytes stream = Join({
        {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xFA, 0xFF, 0xFF},                          // With stuffing.
        {0, 0, 1, 0xBB, 0, 2, 9, 9},                                                              // A system header.
        {0, 0, 1, 0xBC, 0, 18, 0xE0, 0xFF, 0, 2, 5, 0, 0, 6, 0x1B, 0xE0, 0, 2, 5, 0, 0, 0, 0, 0}, // With descriptors.
        {0, 0, 1, 0xBD, 0, 11, 0x80, 0, 0, 0, 99, 0, 1, 1, 2, 3, 4},                              // An unknown type.
        {0, 0, 1, 0xBD, 0, 25, 0x80, 0, 2, 0xFF, 0xFF, 0, 1, 0, 4},
        {0, 0, 0, 0, 0, 0, 0, 40, 0, 60, 1, 0, 0, 0, 0, 31},
        {0, 0, 1, 0xE0, 0, 8, 0x80, 0, 3, 0xFF, 0xFF, 0xFF, 'a', 'b'},
        {0, 0, 1, 0xBE, 0, 1, 0xFF}, // Padding.
        {0, 0, 1, 0xE0, 0, 4, 0x80, 0, 0, 'c'},
        {kFlushPacket.begin(), kFlushPacket.end()},
    });
    CPackReader reader;
    reader.Append(stream);
    const auto pack = reader.Next();
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->ToFrame().data, (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(pack->codecs.video, VideoCodec::H264);
    EXPECT_EQ(pack->timeMs, 40);
    EXPECT_EQ(pack->zoneMinutes, 60);
    EXPECT_TRUE(reader.Next().value().isFlush);
}

TEST(Watermark, TravelsInItsPackAndIsCheckedOnArrival)
{
    const Watermark mark{.style = WatermarkStyle::Tiled,
                         .red = 200,
                         .angle = 300,
                         .alignment = 2,
                         .adaptColour = 1,
                         .fontWidth = 87,
                         .pictureWidth = 1920,
                         .texts = {{10, 20, "one"}, {10, 83, std::string(127, 'x')}}};
    Bytes buffer = WriteWatermark(mark);
    ASSERT_EQ(buffer.size(), 376u);
    // Numbers are big-endian: the angle of 300 is the pair 1, 44. Comparing literal bytes pins the
    // layout, which a round trip alone would not.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 33),
              (Bytes{2, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'T', 'E', 'X', 'T', 0, 0, 1, 0,   1,
                     0, 1, 0,    2,    0,    0x11, 200,  0,    0,   1,   1,   44,  0, 0, 0, 0x21}));

    CPackReader reader;
    reader.Append(WritePack({FrameKind::Key, kTimeMs, 0, kCodecs}, Noise(10), {.watermark = buffer}));
    EXPECT_EQ(ReadWatermark(reader.Next().value().watermark), mark);

    EXPECT_FALSE(ReadWatermark(ByteView(buffer).first(buffer.size() - 1)));
    // Byte 23 is the red value. 201 fits there as well as 200 does, so the refusal has to come
    // from a check over the contents.
    ++buffer[23];
    EXPECT_FALSE(ReadWatermark(buffer));
}

} // namespace
} // namespace Container
