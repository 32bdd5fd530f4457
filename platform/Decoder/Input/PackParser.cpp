#include "Decoder/Input/PackParser.h"

#include "Container/Head.h"

namespace FRAMIX
{

void CPackParser::Parse(Container::ByteView block, InputBatch& batch)
{
    batch.systemFormat = Container::kSystemProgramStream;
    m_reader.Append(block);
    while (true)
    {
        const size_t pending = m_reader.Pending().size();
        const std::optional<Container::Pack> pack = m_reader.Next();
        // Packs follow each other without a gap, so what the reader steps over between two is the rest of a lost one.
        const size_t steppedOver = pending - m_reader.Pending().size() - (pack ? pack->bytes.size() : 0);
        if (steppedOver > 0 && m_bHasBegun)
        {
            batch.items.emplace_back(InputBatch::Damage{});
        }
        if (!pack)
        {
            return;
        }
        m_bHasBegun = true;
        if (pack->isFlush)
        {
            batch.items.emplace_back(FlushMark{});
            continue;
        }
        // A pack that lay behind a damaged one may have ended before this block.
        const size_t endOffset = block.size() - std::min(block.size(), m_reader.Pending().size());
        batch.items.emplace_back(CodedFrame{pack->ToFrame(), Share(pack->watermark), endOffset});
    }
}

void CPackParser::Finish(InputBatch& batch)
{
    // A damaged length leaves the reader waiting for bytes that do not come, while whole packs may lie behind it.
    while (!m_reader.Pending().empty())
    {
        const Container::Bytes rest(m_reader.Pending().begin() + 1, m_reader.Pending().end());
        m_reader.Clear();
        m_reader.Append(rest);
        batch.items.emplace_back(InputBatch::Damage{});
        Parse({}, batch);
    }
}

WatermarkBytes CPackParser::Share(Container::ByteView watermark)
{
    if (watermark.empty())
    {
        return nullptr;
    }
    if (!m_pWatermark || !std::ranges::equal(*m_pWatermark, watermark))
    {
        m_pWatermark = std::make_shared<const Container::Bytes>(watermark.begin(), watermark.end());
    }
    return m_pWatermark;
}

} // namespace FRAMIX
