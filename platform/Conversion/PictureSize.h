#pragma once

#include "Container/Frame.h"

namespace Conversion
{

struct PictureSize
{
    int width = 0;
    int height = 0;
};

/// What a key frame's parameter sets say, without decoding it. Zeros when they cannot be read.
PictureSize ReadPictureSize(const Container::Frame& keyFrame);

} // namespace Conversion
