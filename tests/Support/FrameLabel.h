#pragma once

// Every frame of a fixture is a label: a grid of 8 by 5 cells that fills the picture.
//
//     rows 0, 1   the frame's number, a light cell for each bit that is set
//     row 2       the camera's mark
//     row 3       a check sum, so that a blank, torn or damaged picture reads as no frame
//     row 4       red, green, blue and grey, a quarter of the width each

#include "Support/Picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Test
{

inline constexpr int kNoFrame = -1;

struct FrameLabel
{
    int number = kNoFrame; ///< 0 to 65535.
    int mark = 0;          ///< 0 to 255.

    bool operator==(const FrameLabel&) const = default;
};

/// The label at one pixel for each cell.
Picture DrawLabel(FrameLabel label);

/// Reads the label that fills a picture of any size. Its number is `kNoFrame` if there is none.
FrameLabel ReadLabel(const Picture& picture);
FrameLabel ReadLabel(const uint8_t* luma, int width, int height, int stride);
/// The luma of each cell, row by row: what a picture that reads as no frame shows instead, for a failure's message.
std::string DescribeCells(const Picture& picture);

/// What the stock `ffmpeg` makes of a video or a still picture.
struct DecodedVideo
{
    std::vector<int> numbers; ///< Of every frame, in the order shown.
    std::vector<int> marks;
    std::string complaints; ///< Its error messages; empty for a sound file.
};

DecodedVideo DecodeFile(const std::string& path);
DecodedVideo DecodeBytes(std::span<const uint8_t> content);

/// The numbers from `first` to `last`, both included, rising or falling.
std::vector<int> Numbers(int first, int last);

} // namespace Test
