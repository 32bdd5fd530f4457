/*
 * Builds coverage masks and merges them by their places relative to a common point.
 */
#include "Decoder/Paint/Mask.h"

#include <algorithm>

namespace FRAMIX
{

Mask Mask::Blank(int left, int top, int width, int height)
{
    return {left, top, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
}

Mask Mask::Join(const std::vector<Mask>& parts)
{
    // Starting from 0 keeps the common point within the bounds: a single part at left 5 that is 10
    // wide gives a whole 15 wide. No parts give an empty mask.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    for (const Mask& part : parts)
    {
        left = std::min(left, part.left);
        top = std::min(top, part.top);
        right = std::max(right, part.left + part.width);
        bottom = std::max(bottom, part.top + part.height);
    }
    Mask whole = Blank(left, top, right - left, bottom - top);
    for (const Mask& part : parts)
    {
        whole.Add(part, 0, 0);
    }
    return whole;
}

void Mask::Add(const Mask& other, int x, int y)
{
    // Negative if `other` begins outside this rectangle; the loops then start at 0 and skip that
    // part of it.
    const int firstColumn = x + other.left - left;
    const int firstRow = y + other.top - top;
    for (int row = std::max(firstRow, 0); row < std::min(firstRow + other.height, height); ++row)
    {
        for (int column = std::max(firstColumn, 0); column < std::min(firstColumn + other.width, width); ++column)
        {
            uint8_t& pixel = coverage[static_cast<size_t>(row) * width + column];
            // The greater of the two and not their sum, so overlaps grow no denser and cannot pass
            // 255.
            pixel = std::max(pixel, other.At(column - firstColumn, row - firstRow));
        }
    }
}

} // namespace FRAMIX
