#pragma once

#include "Decoder/Engine/Intake.h"

namespace FRAMIX
{

/// Finds the frames in a stream's bytes, however its blocks are cut. Not thread-safe.
class CStreamParser
{
public:
    virtual ~CStreamParser() = default;

    /// Adds the frames that `block` completes to `batch`.
    virtual void Parse(Container::ByteView block, InputBatch& batch) = 0;
    /// The stream is over for now: adds the frames that only the next would have completed.
    virtual void Finish(InputBatch& batch) = 0;
};

} // namespace FRAMIX
