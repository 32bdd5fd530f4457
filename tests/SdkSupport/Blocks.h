#pragma once

#include "Container/Frame.h"

#include <mutex>

namespace Test
{

/// The frames of a stream, in the order in which they come.
std::vector<Container::Frame> FramesIn(Container::ByteView stream);

/// Keeps the blocks that an SDK's callback is given. Thread-safe.
class CBlocks
{
public:
    void Add(int type, Container::ByteView bytes);
    void Clear();

    size_t Count() const { return Types().size(); }
    std::vector<int> Types() const;

    /// The blocks from number `first` on, end to end.
    Container::Bytes Joined(size_t first = 0) const;

private:
    mutable std::mutex m_mtxBlocks;
    std::vector<int> m_vTypes;
    std::vector<Container::Bytes> m_vBlocks;
};

} // namespace Test
