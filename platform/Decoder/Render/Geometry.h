#pragma once

#include "quorvid/picture_types.h"

#include <cstdint>

namespace FRAMIX
{

/// Aligned so that it can be atomic without a lock.
struct alignas(8) Size
{
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

struct Point
{
    float x = 0;
    float y = 0;

    bool operator==(const Point&) const = default;
};

constexpr Point MakePoint(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

/// A part of a picture, in fractions of it.
struct Area
{
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;

    /// Whether it is not empty, lies within the picture and is made of numbers.
    bool IsValid() const { return 0 <= left && left < right && right <= 1 && 0 <= top && top < bottom && bottom <= 1; }

    bool operator==(const Area&) const = default;
};

/// A window's pixels while they are being made: four bytes each, in the order blue, green, red, 255.
struct Canvas
{
    static constexpr int kBytesPerPixel = 4;

    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

/// How a picture lies in a window: `area` of it is turned, and stretched to `window`.
struct ViewGeometry
{
    Area area;
    int rotation = QV_ROTATE_NONE;
    Size window;

    /// Where a spot of the picture, given in fractions of it, lies in the window, in pixels. It may lie outside.
    Point ToWindow(Point spot) const;
};

} // namespace FRAMIX
