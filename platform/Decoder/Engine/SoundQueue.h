#pragma once

#include "Decoder/Engine/Items.h"

#include <deque>
#include <vector>

namespace FRAMIX
{

/// The audio frames that wait for their pictures. When they grow too many the oldest go. Not thread-safe.
class CSoundQueue
{
public:
    void Push(CodedFramePtr frame);
    void Clear() { *this = {}; }

    /// Takes out the frames that stand before a place in the input, or begin no later than the end of `span`, and
    /// answers those that begin in `span`. The place tells stale sound from early sound after a jump in time.
    std::vector<CodedFramePtr> Take(Container::TimeSpan span, uint64_t staleBefore = 0);

private:
    CodedFramePtr Pop();

    std::deque<CodedFramePtr> m_frames;
    size_t m_uBytes = 0;
};

} // namespace FRAMIX
