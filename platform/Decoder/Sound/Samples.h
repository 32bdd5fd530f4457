#pragma once

#include <cstdint>
#include <vector>

namespace FRAMIX
{

struct SoundFormat
{
    int rate = 0;
    int channels = 0;

    bool operator==(const SoundFormat&) const = default;
};

/// Some decoded sound, with its channels interleaved.
struct Samples
{
    SoundFormat format;
    std::vector<int16_t> values;
};

} // namespace FRAMIX
