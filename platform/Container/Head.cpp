/*
 * Tells stream heads apart by their first bytes, and builds and parses the one kind that has its
 * own tag. Writing and reading share the offsets below and store numbers in little-endian order,
 * so moving an offset moves the field for both.
 */
#include "Container/Head.h"

#include "Container/ByteOrder.h"

namespace Container
{
namespace
{

constexpr std::string_view kOwnTag = "ZQRB";
constexpr std::string_view kGatewayTag = "ZJOV";
constexpr std::string_view kDahuaTag = "\4\4\4\4";
constexpr uint16_t kVersion = 0x0102;
constexpr uint16_t kOtherH264Code = 1;

constexpr size_t kVersionAt = 4;
constexpr size_t kSystemFormatAt = 8;
constexpr size_t kVideoAt = 10;
constexpr size_t kAudioAt = 12;
constexpr size_t kChannelsAt = 14;
constexpr size_t kBitsAt = 15;
constexpr size_t kSampleRateAt = 16;

} // namespace

HeadKind ClassifyHead(ByteView head)
{
    if (StartsWith(head, kOwnTag))
    {
        return HeadKind::Own;
    }
    if (StartsWith(head, kGatewayTag))
    {
        return HeadKind::Gateway;
    }
    if (StartsWith(head, kDahuaTag))
    {
        return HeadKind::Dahua;
    }
    // The test also holds for no bytes at all, which makes them Empty. A tag that is cut short,
    // such as "ZQ", is Unknown.
    return std::ranges::all_of(head, [](uint8_t byte) { return byte == 0; }) ? HeadKind::Empty : HeadKind::Unknown;
}

HeadBytes WriteHead(const Head& head)
{
    // Zeroed first, because no field covers bytes 6, 7 and 20 to 39.
    HeadBytes bytes{};
    std::ranges::copy(kOwnTag, bytes.begin());
    // The type of the argument sets the width of the field: two bytes here, four for the sample
    // rate.
    WriteLittleEndian(bytes, kVersionAt, kVersion);
    WriteLittleEndian(bytes, kSystemFormatAt, head.systemFormat);
    WriteLittleEndian(bytes, kVideoAt, head.codecs.video);
    WriteLittleEndian(bytes, kAudioAt, head.codecs.audio);
    bytes[kChannelsAt] = head.audioChannels;
    bytes[kBitsAt] = head.audioBits;
    WriteLittleEndian(bytes, kSampleRateAt, head.audioSampleRate);
    return bytes;
}

std::optional<Head> ReadHead(ByteView bytes)
{
    // The size test keeps every read below within the view, as the last field ends before byte 20.
    if (bytes.size() < kHeadSize || !StartsWith(bytes, kOwnTag))
    {
        return std::nullopt;
    }
    const auto video = ReadLittleEndian<uint16_t>(bytes, kVideoAt);
    return Head{
        .systemFormat = ReadLittleEndian<uint16_t>(bytes, kSystemFormatAt),
        .codecs = {video == kOtherH264Code ? VideoCodec::H264 : static_cast<VideoCodec>(video),
                   ReadLittleEndian<AudioCodec>(bytes, kAudioAt)},
        .audioChannels = bytes[kChannelsAt],
        .audioBits = bytes[kBitsAt],
        .audioSampleRate = ReadLittleEndian<uint32_t>(bytes, kSampleRateAt),
    };
}

} // namespace Container
