/*
 * Converts a Watermark to and from its binary OSD buffer: an 8-byte prefix, a 48-byte header and
 * 160 bytes for each text. WriteWatermark starts from a zeroed buffer and fills the parts in
 * place, each check sum after the fields it covers. ReadWatermark checks prefix, tag, header sum
 * and length before it decodes the header, then checks each item before taking its text. Both
 * directions share the offsets below and the two sum functions, so a change of layout must be made
 * in all of them together.
 */
#include "Container/Watermark.h"

#include "Container/ByteOrder.h"

namespace Container
{
namespace
{

// The buffer is a prefix, a header and the items. All numbers are little-endian.
constexpr uint64_t kPrefix = 0xFFFFFFFFFF800002;
constexpr size_t kPrefixSize = sizeof(kPrefix);

constexpr size_t kHeaderSize = 48;
constexpr std::string_view kTag = "TEXT";
constexpr size_t kVersionsAt = 4;
constexpr uint64_t kVersions = 0x0001000100010000; ///< Four 16-bit fields: 0, 1, 1, 1.
constexpr size_t kCountAt = 12;
constexpr size_t kStyleAt = 14;
constexpr size_t kColourAt = 15;
constexpr size_t kTransparencyAt = 18;
constexpr size_t kAngleAt = 19; ///< The one big-endian field.
constexpr size_t kTilingAt = 21;
constexpr size_t kFontSizeAt = 28;
constexpr size_t kPictureSizeAt = 32;
constexpr size_t kLengthAt = 40;
constexpr size_t kHeaderSumAt = 44;

constexpr size_t kItemSize = 160;
constexpr size_t kItemSizeAt = 8;
constexpr size_t kItemShownAt = 10;
constexpr size_t kItemSumAt = 28;
constexpr size_t kTextAt = 32;
constexpr size_t kMaxTextLength = 127;

// Adds up the fields from `begin` to `end`, modulo 2^32. The width matters: the bytes 01 02 give 3
// as two single bytes, but 0x0201 = 513 as one 16-bit field. The range must be a whole number of
// fields.
template <typename Field>
uint32_t SumOfFields(ByteView bytes, size_t begin, size_t end)
{
    uint32_t sum = 0;
    for (size_t at = begin; at < end; at += sizeof(Field))
    {
        sum += ReadLittleEndian<Field>(bytes, at);
    }
    return sum;
}

// Each range is summed in the width of its fields, except that the angle counts as two single
// bytes, so its byte order has no effect. The sum's own field, at 44, stays outside.
uint32_t HeaderSum(ByteView header)
{
    return SumOfFields<uint32_t>(header, 0, kVersionsAt) + SumOfFields<uint16_t>(header, kVersionsAt, kStyleAt) +
           SumOfFields<uint8_t>(header, kStyleAt, kFontSizeAt) +
           SumOfFields<uint16_t>(header, kFontSizeAt, kPictureSizeAt) +
           SumOfFields<uint32_t>(header, kPictureSizeAt, kHeaderSumAt);
}

// Covers the place, the item size and the shown flag. The text is not included, which is why
// WriteItem can copy it after the sum.
uint32_t ItemSum(ByteView item)
{
    return SumOfFields<uint32_t>(item, 0, kItemSizeAt) + ReadLittleEndian<uint16_t>(item, kItemSizeAt) +
           item[kItemShownAt];
}

// Expects a zeroed header, because the bytes between the tiling fields and the font size are
// summed but not written here.
void WriteHeader(std::span<uint8_t> header, const Watermark& mark)
{
    std::ranges::copy(kTag, header.begin());
    WriteLittleEndian(header, kVersionsAt, kVersions);
    WriteLittleEndian(header, kCountAt, static_cast<uint16_t>(mark.texts.size()));
    WriteLittleEndian(header, kStyleAt, mark.style);
    header[kColourAt] = mark.red;
    header[kColourAt + 1] = mark.green;
    header[kColourAt + 2] = mark.blue;
    header[kTransparencyAt] = mark.transparency;
    // High byte first: -45 is 0xFFD3 and is stored as FF D3.
    header[kAngleAt] = static_cast<uint8_t>(mark.angle >> 8);
    header[kAngleAt + 1] = static_cast<uint8_t>(mark.angle);
    header[kTilingAt] = mark.lineColumns;
    header[kTilingAt + 1] = mark.lineSpace;
    header[kTilingAt + 2] = mark.columnSpace;
    // Two four-bit values in one byte: alignment 2 and adaptColour 1 give 0x21.
    header[kTilingAt + 3] = static_cast<uint8_t>((mark.alignment << 4) + mark.adaptColour);
    WriteLittleEndian(header, kFontSizeAt, mark.fontWidth);
    WriteLittleEndian(header, kFontSizeAt + 2, mark.fontHeight);
    WriteLittleEndian(header, kPictureSizeAt, mark.pictureWidth);
    WriteLittleEndian(header, kPictureSizeAt + 4, mark.pictureHeight);
    // Counts the header and the items but not the prefix: 48 + 2 * 160 = 368 for two texts, in a
    // buffer of 376 bytes.
    WriteLittleEndian(header, kLengthAt, static_cast<uint32_t>(kHeaderSize + mark.texts.size() * kItemSize));
    // Must come last, since it reads back the fields written above.
    WriteLittleEndian(header, kHeaderSumAt, HeaderSum(header));
}

// Checks nothing and leaves `texts` empty; ReadWatermark verifies the header before the call and
// adds the texts after it.
Watermark ReadHeader(ByteView header)
{
    return {
        .style = ReadLittleEndian<WatermarkStyle>(header, kStyleAt),
        .red = header[kColourAt],
        .green = header[kColourAt + 1],
        .blue = header[kColourAt + 2],
        .transparency = header[kTransparencyAt],
        .angle = ReadBigEndian<int16_t>(header, kAngleAt),
        .lineColumns = header[kTilingAt],
        .lineSpace = header[kTilingAt + 1],
        .columnSpace = header[kTilingAt + 2],
        .alignment = static_cast<uint8_t>(header[kTilingAt + 3] >> 4),
        .adaptColour = static_cast<uint8_t>(header[kTilingAt + 3] & 0x0F),
        .fontWidth = ReadLittleEndian<uint16_t>(header, kFontSizeAt),
        .fontHeight = ReadLittleEndian<uint16_t>(header, kFontSizeAt + 2),
        .pictureWidth = ReadLittleEndian<uint32_t>(header, kPictureSizeAt),
        .pictureHeight = ReadLittleEndian<uint32_t>(header, kPictureSizeAt + 4),
    };
}

void WriteItem(std::span<uint8_t> item, const WatermarkText& line)
{
    WriteLittleEndian(item, 0, line.x);
    WriteLittleEndian(item, 4, line.y);
    WriteLittleEndian(item, kItemSizeAt, uint16_t{kItemSize});
    item[kItemShownAt] = 1;
    WriteLittleEndian(item, kItemSumAt, ItemSum(item));
    // The text area has 128 bytes, so a cut at 127 leaves at least one zero to end the text.
    std::ranges::copy(std::string_view(line.text).substr(0, kMaxTextLength), item.begin() + kTextAt);
}

WatermarkText ReadItem(ByteView item)
{
    const ByteView text = item.subspan(kTextAt);
    // The text ends at its first zero, or fills the whole area if there is none.
    return {ReadLittleEndian<int32_t>(item, 0), ReadLittleEndian<int32_t>(item, 4),
            std::string(text.begin(), std::ranges::find(text, 0))};
}

} // namespace

// With an index for the count, this is also where that item begins: item 0 at 56, item 1 at 216.
size_t WatermarkSize(size_t texts)
{
    return kPrefixSize + kHeaderSize + texts * kItemSize;
}

Bytes WriteWatermark(const Watermark& watermark)
{
    Bytes buffer(WatermarkSize(watermark.texts.size()));
    WriteLittleEndian(buffer, 0, kPrefix);
    WriteHeader(std::span(buffer).subspan(kPrefixSize, kHeaderSize), watermark);
    for (size_t i = 0; i < watermark.texts.size(); ++i)
    {
        WriteItem(std::span(buffer).subspan(WatermarkSize(i), kItemSize), watermark.texts[i]);
    }
    return buffer;
}

std::optional<Watermark> ReadWatermark(ByteView buffer)
{
    // The size is tested first, so that the reads of prefix and header stay inside the buffer.
    if (buffer.size() < kPrefixSize + kHeaderSize || ReadLittleEndian<uint64_t>(buffer, 0) != kPrefix)
    {
        return std::nullopt;
    }
    const ByteView header = buffer.subspan(kPrefixSize, kHeaderSize);
    const ByteView items = buffer.subspan(kPrefixSize + kHeaderSize);
    const size_t count = ReadLittleEndian<uint16_t>(header, kCountAt);
    // Bytes beyond the last item are accepted; too few for the count are not.
    if (!StartsWith(header, kTag) || ReadLittleEndian<uint32_t>(header, kHeaderSumAt) != HeaderSum(header) ||
        items.size() < count * kItemSize)
    {
        return std::nullopt;
    }

    Watermark watermark = ReadHeader(header);
    for (size_t i = 0; i < count; ++i)
    {
        const ByteView item = items.subspan(i * kItemSize, kItemSize);
        if (ReadLittleEndian<uint32_t>(item, kItemSumAt) != ItemSum(item))
        {
            // One bad item discards the whole watermark, including the texts already read.
            return std::nullopt;
        }
        watermark.texts.push_back(ReadItem(item));
    }
    return watermark;
}

} // namespace Container
