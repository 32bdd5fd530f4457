#pragma once

namespace PlaybackLogical
{

inline constexpr int kSlowestServerSpeed = -4;

/// The rate that a streaming server is given for a speed step: 2, 4, 8, ... when fast, and -2, -4, ... when slow.
/// A step beyond what the server has, which ends at `fastest`, is the normal rate.
constexpr float RateOfSpeed(int speed, int fastest)
{
    if (speed < kSlowestServerSpeed || speed > fastest)
    {
        return 1.0F;
    }
    return static_cast<float>(speed < 0 ? -(1 << -speed) : 1 << speed);
}

} // namespace PlaybackLogical
