#pragma once

#include <numbers>

namespace FRAMIX
{

/// False for a value that is not a number.
constexpr bool IsWithin(double value, double least, double most)
{
    return least <= value && value <= most;
}

constexpr double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

constexpr double Degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace FRAMIX
