#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FRAMIX
{

/// How much of each pixel of a rectangle something covers, from 0 to 255.
struct Mask
{
    int left = 0; ///< The rectangle's place, from the point at which the mask is put down.
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;

    /// An empty mask of that size.
    static Mask Blank(int left, int top, int width, int height);
    /// What all of them cover when they are put down at one point.
    static Mask Join(const std::vector<Mask>& parts);

    uint8_t At(int column, int row) const { return coverage[static_cast<size_t>(row) * width + column]; }

    /// Also covers what `other` covers when it is put down at (x, y), as far as that lies within the rectangle.
    void Add(const Mask& other, int x, int y);
};

} // namespace FRAMIX
