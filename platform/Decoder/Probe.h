#pragma once

#include <cstdint>

// A benchmark times a seek's stages inside the decoder through this. A program that defines the function below, with C
// linkage, is called at each moment on the decoder's threads, with no lock held; in any other the library finds no
// such function and calls nothing. It must return at once.

/// When a video frame has come into the decoder, and when a picture has been decoded for play; each with its time.
enum QuorvidDecoderMoment : int
{
    kQuorvidFrameIn = 1,
    kQuorvidPictureDecoded = 2,
};

extern "C" __attribute__((weak, visibility("default"))) void QuorvidDecoderProbe(int moment, int64_t timeMs);

namespace FRAMIX
{

inline bool IsProbed()
{
    return QuorvidDecoderProbe != nullptr;
}

inline void Probe(QuorvidDecoderMoment moment, int64_t timeMs)
{
    if (IsProbed())
    {
        QuorvidDecoderProbe(moment, timeMs);
    }
}

} // namespace FRAMIX
