#pragma once

#include "Decoder/Engine/Items.h"

#include <deque>
#include <optional>

namespace FRAMIX
{

/// The video frames and marks that wait for the decoder. It lets in only what can be decoded. Not thread-safe.
class CInputQueue
{
public:
    void Push(InputItem item);
    InputItem Pop();
    void Clear();

    /// Frames have been lost: those up to the next key frame are left out.
    void AwaitKeyFrame() { m_bAwaitsKey = true; }
    /// Drops the frames but not the marks, and answers how many they were.
    size_t DropFrames();

    bool IsEmpty() const { return m_items.empty(); }
    size_t Bytes() const { return m_uBytes; }
    /// The time between the oldest frame and the newest.
    int64_t BacklogMs() const;

private:
    bool Admits(const CodedFrame& frame);

    std::deque<InputItem> m_items;
    size_t m_uBytes = 0;
    int64_t m_iNewestMs = 0;
    bool m_bAwaitsKey = true;
    std::optional<int64_t> m_lastKeyMs; ///< Set while the latest item is a key frame.
};

} // namespace FRAMIX
