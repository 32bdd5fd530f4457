/*
 * Draws a frame's number and its camera's mark as light and dark cells, and reads them back from a
 * picture of any size, even after lossy coding. `CellsOf` defines the 32 bits for both directions:
 * drawing spreads them over the cells, and reading collects them and compares them with what
 * `CellsOf` makes of the result. Whole videos are scaled down by `ffmpeg` to small grey frames,
 * which are then read one after another.
 */
#include "Support/FrameLabel.h"

#include "Support/Ffmpeg.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Test
{
namespace
{

constexpr int kColumns = 8;
constexpr int kRows = 5;
constexpr int kBits = 32;
constexpr Colour kDark{32, 32, 32};
constexpr Colour kLight{224, 224, 224};
constexpr std::array kColourBar = {kRed, kGreen, kBlue, kGrey};

/// A cell whose luma lies this close to the middle is neither light nor dark.
constexpr int kMiddleLuma = 128;
// Luma from 113 to 143 is unclear; 112 still reads as dark and 144 as light.
constexpr int kUnclearLuma = 16;

/// The label's cells, the first one in the highest bit.
uint32_t CellsOf(FrameLabel label)
{
    constexpr uint32_t kHashFactor = 0x9E3779B1;
    // Number 5 with mark 2 gives 0x000502, and the check sum 0xF0 makes the cells 0x000502F0.
    // Because of the 1 added below, number 0 with mark 0 has the check sum 0x9E and not 0, so an
    // all-dark picture reads as no frame.
    const auto content = static_cast<uint32_t>((label.number & 0xFFFF) << 8 | (label.mark & 0xFF));
    return content << 8 | ((content + 1) * kHashFactor) >> 24;
}

/// The median of nine points in the cell, which a line of text across it does not change.
template <typename LumaAt>
int CellLuma(int cell, int width, int height, const LumaAt& lumaAt)
{
    std::array<int, 9> samples{};
    for (int point = 0; point < std::ssize(samples); ++point)
    {
        // The points lie at one, two and three quarters of the cell, away from edges that scaling
        // blurs. For cell 9 in a width of 160 they are at x = 25, 30 and 35, within the cell's 20
        // to 39. In a picture of 8 by 5 all nine fall on the cell's one pixel.
        const int quarterX = cell % kColumns * 4 + 1 + point % 3;
        const int quarterY = cell / kColumns * 4 + 1 + point / 3;
        samples[point] = lumaAt(quarterX * width / (kColumns * 4), quarterY * height / (kRows * 4));
    }
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

template <typename LumaAt>
FrameLabel ReadCells(int width, int height, const LumaAt& lumaAt)
{
    // Some cells would have no pixel of their own, and an empty picture has none to read at all.
    if (width < kColumns || height < kRows)
    {
        return {};
    }
    uint32_t cells = 0;
    for (int cell = 0; cell < kBits; ++cell)
    {
        const int luma = CellLuma(cell, width, height, lumaAt);
        if (std::abs(luma - kMiddleLuma) < kUnclearLuma)
        {
            return {};
        }
        // The first cell ends up in the highest bit, as `DrawLabel` puts it. The colour bar below
        // the 32 cells is not read.
        cells = cells << 1 | (luma > kMiddleLuma ? 1 : 0);
    }
    const FrameLabel label{static_cast<int>(cells >> 16), static_cast<int>(cells >> 8 & 0xFF)};
    return CellsOf(label) == cells ? label : FrameLabel{};
}

} // namespace

Picture DrawLabel(FrameLabel label)
{
    Picture picture = Picture::Filled(kColumns, kRows);
    const uint32_t cells = CellsOf(label);
    for (int cell = 0; cell < kBits; ++cell)
    {
        // The picture is as wide as the grid, so a cell's number is also its pixel's index.
        picture.pixels[cell] = (cells >> (kBits - 1 - cell) & 1) != 0 ? kLight : kDark;
    }
    for (int column = 0; column < kColumns; ++column)
    {
        // Two columns share a colour: columns 0 and 1 take entry 0, columns 6 and 7 entry 3.
        picture.At(column, kRows - 1) = kColourBar[column * kColourBar.size() / kColumns];
    }
    return picture;
}

FrameLabel ReadLabel(const Picture& picture)
{
    return ReadCells(picture.width, picture.height, [&](int x, int y) { return picture.At(x, y).Luma(); });
}

FrameLabel ReadLabel(const uint8_t* luma, int width, int height, int stride)
{
    return ReadCells(width, height, [&](int x, int y) { return luma[y * stride + x]; });
}

std::string DescribeCells(const Picture& picture)
{
    if (picture.width < kColumns || picture.height < kRows)
    {
        return "none";
    }
    std::string text;
    for (int cell = 0; cell < kColumns * kRows; ++cell)
    {
        const char* separator = cell == 0 ? "" : cell % kColumns == 0 ? " / " : " ";
        const int luma =
            CellLuma(cell, picture.width, picture.height, [&](int x, int y) { return picture.At(x, y).Luma(); });
        text += separator + std::to_string(luma);
    }
    return text;
}

DecodedVideo DecodeFile(const std::string& path)
{
    constexpr int kWidth = kColumns * 8;
    constexpr int kHeight = kRows * 8;
    constexpr size_t kFrameSize = kWidth * kHeight;
    const std::string scale = "scale=" + std::to_string(kWidth) + ':' + std::to_string(kHeight) + ":flags=area";
    // Frames are passed through as they are decoded, none doubled or dropped to keep a rate. A
    // failure does not throw: its errors become the complaints, and the frames decoded until then
    // still count.
    const RunResult run = RunFfmpeg(
        {"-i", path, "-an", "-vf", scale, "-fps_mode", "passthrough", "-pix_fmt", "gray", "-f", "rawvideo", "-"});

    DecodedVideo video{.complaints = run.errors};
    const auto* frames = reinterpret_cast<const uint8_t*>(run.output.data());
    // A last frame that is not whole is left out.
    for (size_t offset = 0; offset + kFrameSize <= run.output.size(); offset += kFrameSize)
    {
        const FrameLabel label = ReadLabel(frames + offset, kWidth, kHeight, kWidth);
        video.numbers.push_back(label.number);
        video.marks.push_back(label.mark);
    }
    return video;
}

DecodedVideo DecodeBytes(std::span<const uint8_t> content)
{
    const CTempFolder folder;
    const std::string path = folder.PathOf("video");
    WriteFile(path, content);
    return DecodeFile(path);
}

std::vector<int> Numbers(int first, int last)
{
    const int step = first <= last ? 1 : -1;
    std::vector<int> numbers;
    // The end is one step beyond `last`, so `Numbers(3, 1)` gives 3, 2, 1 and equal bounds give
    // one number.
    for (int number = first; number != last + step; number += step)
    {
        numbers.push_back(number);
    }
    return numbers;
}

} // namespace Test
