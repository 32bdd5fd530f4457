#include "SdkSupport/Blocks.h"

#include "Container/ByteOrder.h"
#include "Container/PackReader.h"

namespace Test
{

std::vector<Container::Frame> FramesIn(Container::ByteView stream)
{
    Container::CPackReader reader;
    reader.Append(stream);
    std::vector<Container::Frame> frames;
    while (const auto pack = reader.Next())
    {
        frames.push_back(pack->ToFrame());
    }
    return frames;
}

void CBlocks::Add(int type, Container::ByteView bytes)
{
    const std::lock_guard lock(m_mtxBlocks);
    m_vTypes.push_back(type);
    m_vBlocks.emplace_back(bytes.begin(), bytes.end());
}

void CBlocks::Clear()
{
    const std::lock_guard lock(m_mtxBlocks);
    m_vTypes.clear();
    m_vBlocks.clear();
}

std::vector<int> CBlocks::Types() const
{
    const std::lock_guard lock(m_mtxBlocks);
    return m_vTypes;
}

Container::Bytes CBlocks::Joined(size_t first) const
{
    const std::lock_guard lock(m_mtxBlocks);
    Container::Bytes joined;
    for (size_t i = first; i < m_vBlocks.size(); ++i)
    {
        Container::AppendBytes(joined, m_vBlocks[i]);
    }
    return joined;
}

} // namespace Test
