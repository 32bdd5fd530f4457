#pragma once

#include "Container/Frame.h"
#include "Decoder/Picture.h"

#include <memory>
#include <variant>

// What travels through an engine: frames and marks to the decoder, then pictures and marks to the presenter.

namespace FRAMIX
{

enum class Direction
{
    Forward,
    Backward,
};

/// How far `timeMs` lies beyond `fromMs` in the direction of play. Negative if it comes earlier.
inline int64_t Beyond(int64_t timeMs, int64_t fromMs, Direction direction)
{
    return direction == Direction::Forward ? timeMs - fromMs : fromMs - timeMs;
}

struct CodedFrame : Container::Frame
{
    WatermarkBytes watermark;
    uint64_t endOffset = 0; ///< How many bytes of input there are up to the end of its pack.
};

using CodedFramePtr = std::shared_ptr<const CodedFrame>;

/// The decoder gives out all that it holds.
struct FlushMark
{};

/// The same, and the stream is over until more data comes.
struct EndMark
{
    int streamId = 0;
    uint64_t endOffset = 0;
};

/// The last picture at or before this time is shown at once.
struct PictureRequest
{
    int64_t timeMs = 0;
    bool fromLastGop = false;
};

/// The next key frame is shown at once.
struct KeyFrameRequest
{};

using InputItem = std::variant<CodedFramePtr, FlushMark, EndMark, PictureRequest, KeyFrameRequest>;

struct DecodedPicture
{
    Picture picture;
    uint64_t endOffset = 0;
    int frameRate = 0; ///< As the stream declares it, else 0.
    bool isKey = false;
    bool isUrgent = false; ///< It is shown whatever the clock, the pause and the start time say.
    bool isSparse = false; ///< Frames next to it have been skipped.
};

using OutputItem = std::variant<DecodedPicture, EndMark>;

} // namespace FRAMIX
