#pragma once

#include "Container/Frame.h"

#include <optional>
#include <string>

namespace Container
{

/// One line of a watermark.
struct WatermarkText
{
    int32_t x = 0;    ///< In thousandths of the picture's width.
    int32_t y = 0;    ///< In thousandths of the picture's height.
    std::string text; ///< In GB18030, of which GBK is a part. The buffer keeps the first 127 bytes.

    bool operator==(const WatermarkText&) const = default;
};

enum class WatermarkStyle : uint8_t
{
    Plain = 0,       ///< No colour was given.
    Coloured = 0x10, ///< Each text stands at its place.
    Tiled = 0x11,    ///< Coloured, and the texts are repeated across the picture.
};

/// What an OSD buffer, the data of a watermark packet, says.
struct Watermark
{
    WatermarkStyle style = WatermarkStyle::Plain;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t transparency = 1; ///< In percent.
    int16_t angle = 0;        ///< In degrees.

    // For WatermarkStyle::Tiled: the host's "autoAdaptLineCols", "lineSpace", "columnSpace", "multiLineAlignment" and
    // "autoAdaptColor". The last two have four bits each.
    uint8_t lineColumns = 0;
    uint8_t lineSpace = 0;
    uint8_t columnSpace = 0;
    uint8_t alignment = 0;
    uint8_t adaptColour = 0;

    // The size of a character, in pixels of a picture of the size below.
    uint16_t fontWidth = 0;
    uint16_t fontHeight = 0;
    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;

    std::vector<WatermarkText> texts;

    bool operator==(const Watermark&) const = default;
};

/// The length of an OSD buffer with so many texts.
size_t WatermarkSize(size_t texts);

Bytes WriteWatermark(const Watermark& watermark);

/// Nothing when `buffer` is no OSD buffer, is cut short or fails a check sum.
std::optional<Watermark> ReadWatermark(ByteView buffer);

} // namespace Container
