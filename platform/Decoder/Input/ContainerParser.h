#pragma once

#include "Container/Media/PushDemuxer.h"
#include "Decoder/Input/StreamParser.h"

namespace FRAMIX
{

/// For an ordinary container, whose "head" is its first bytes. After its end it begins anew, from that head.
class CContainerParser final : public CStreamParser
{
public:
    /// The first picture gets `startMs`.
    CContainerParser(Container::Bytes head, int64_t startMs) : m_vHead(std::move(head)), m_iStartMs(startMs) {}

    void Parse(Container::ByteView block, InputBatch& batch) override;
    void Finish(InputBatch& batch) override;

private:
    void Add(std::vector<Container::Frame> frames, size_t endOffset, InputBatch& batch);

    const Container::Bytes m_vHead;
    const int64_t m_iStartMs;
    std::optional<Container::CPushDemuxer> m_demuxer;
};

} // namespace FRAMIX
