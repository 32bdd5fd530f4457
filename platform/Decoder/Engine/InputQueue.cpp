/*
 * Queues coded frames and marks in order, and turns away frames that cannot be decoded or repeat a
 * key frame. The byte count and newest time follow the admitted frames; the caller provides the
 * locking.
 */
#include "Decoder/Engine/InputQueue.h"

#include <utility>

namespace FRAMIX
{

void CInputQueue::Push(InputItem item)
{
    if (const auto* frame = std::get_if<CodedFramePtr>(&item))
    {
        if (!Admits(**frame))
        {
            return;
        }
        m_uBytes += (*frame)->data.size();
        m_iNewestMs = (*frame)->timeMs;
    }
    else
    {
        m_lastKeyMs.reset();
    }
    m_items.push_back(std::move(item));
}

// A key frame is refused only straight after one of the same time: 40, 40 keeps one, while 40, a
// delta frame, 40 keeps both key frames. A delta frame ends the run even if it is refused itself.
bool CInputQueue::Admits(const CodedFrame& frame)
{
    if (!frame.IsKey())
    {
        m_lastKeyMs.reset();
        return !m_bAwaitsKey;
    }
    // The buffer pool may send a key frame twice in a row.
    const bool isRepeated = std::exchange(m_lastKeyMs, frame.timeMs) == frame.timeMs;
    m_bAwaitsKey = false;
    return !isRepeated;
}

InputItem CInputQueue::Pop()
{
    InputItem item = std::move(m_items.front());
    m_items.pop_front();
    if (const auto* frame = std::get_if<CodedFramePtr>(&item))
    {
        m_uBytes -= (*frame)->data.size();
    }
    return item;
}

void CInputQueue::Clear()
{
    *this = {};
}

size_t CInputQueue::DropFrames()
{
    m_uBytes = 0;
    // What follows the hole refers to frames that are gone, so nothing enters before a key frame.
    m_bAwaitsKey = true;
    m_lastKeyMs.reset();
    return std::erase_if(m_items, [](const InputItem& item) { return std::holds_alternative<CodedFramePtr>(item); });
}

int64_t CInputQueue::BacklogMs() const
{
    for (const InputItem& item : m_items)
    {
        if (const auto* frame = std::get_if<CodedFramePtr>(&item))
        {
            return m_iNewestMs - (*frame)->timeMs;
        }
    }
    return 0;
}

} // namespace FRAMIX
