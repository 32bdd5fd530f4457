/*
 * Pushes blocks through a demuxer that is created on the first block and dropped at the end of the
 * stream, and moves the frame times by the start time.
 */
#include "Decoder/Input/ContainerParser.h"

namespace FRAMIX
{

void CContainerParser::Parse(Container::ByteView block, InputBatch& batch)
{
    if (!m_demuxer)
    {
        // The head is no part of the block, so frames it completes end at offset 0.
        Add(m_demuxer.emplace().Push(m_vHead), 0, batch);
    }
    Add(m_demuxer->Push(block), block.size(), batch);
}

void CContainerParser::Finish(InputBatch& batch)
{
    if (m_demuxer)
    {
        Add(m_demuxer->Finish(), 0, batch);
        m_demuxer.reset();
    }
}

void CContainerParser::Add(std::vector<Container::Frame> frames, size_t endOffset, InputBatch& batch)
{
    batch.systemFormat = m_demuxer->SystemFormat();
    for (Container::Frame& frame : frames)
    {
        frame.timeMs += m_iStartMs;
        batch.items.emplace_back(CodedFrame{std::move(frame), nullptr, endOffset});
    }
}

} // namespace FRAMIX
