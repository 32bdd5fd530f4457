#pragma once

#include <cstdint>

namespace FRAMIX
{

inline constexpr uint8_t kOpaque = 255;

/// What something is painted with.
struct Ink
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = kOpaque;

    bool operator==(const Ink&) const = default;
};

/// `under` with `over` laid on it at an opacity from 0 to `kOpaque`.
constexpr uint8_t Mix(uint8_t under, uint8_t over, unsigned opacity)
{
    return static_cast<uint8_t>((under * (kOpaque - opacity) + over * opacity + kOpaque / 2) / kOpaque);
}

} // namespace FRAMIX
