/*
 * Keeps sound in arrival order with a running byte total, which lets Push shed the oldest frames
 * beyond 8 MiB.
 */
#include "Decoder/Engine/SoundQueue.h"

namespace FRAMIX
{
namespace
{

constexpr size_t kMaxBytes = 8 << 20;

} // namespace

void CSoundQueue::Push(CodedFramePtr frame)
{
    m_uBytes += frame->data.size();
    m_frames.push_back(std::move(frame));
    while (m_uBytes > kMaxBytes)
    {
        Pop();
    }
}

std::vector<CodedFramePtr> CSoundQueue::Take(Container::TimeSpan span, uint64_t staleBefore)
{
    std::vector<CodedFramePtr> taken;
    while (!m_frames.empty() && (m_frames.front()->timeMs <= span.endMs || m_frames.front()->endOffset < staleBefore))
    {
        // Every frame that meets the loop's condition leaves the queue, but those that begin
        // before the span are dropped here.
        if (CodedFramePtr frame = Pop(); span.Holds(frame->timeMs))
        {
            taken.push_back(std::move(frame));
        }
    }
    return taken;
}

CodedFramePtr CSoundQueue::Pop()
{
    // The queue must not be empty.
    CodedFramePtr frame = std::move(m_frames.front());
    m_frames.pop_front();
    m_uBytes -= frame->data.size();
    return frame;
}

} // namespace FRAMIX
