#pragma once

#include "Decoder/Engine/Items.h"

#include <optional>

namespace FRAMIX
{

/// Says where play begins in data that begins earlier. It lapses with the first picture shown.
struct StartGate
{
    std::optional<int64_t> fromMs;  ///< The first picture lies at or beyond this time,
    std::optional<int64_t> afterMs; ///< and beyond this one.

    bool Hides(int64_t timeMs, Direction direction) const
    {
        return (fromMs && Beyond(timeMs, *fromMs, direction) < 0) ||
               (afterMs && Beyond(timeMs, *afterMs, direction) <= 0);
    }
};

} // namespace FRAMIX
