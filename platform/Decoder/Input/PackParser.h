/*
 * Cuts blocks into frames, flush marks and damage marks; the reader keeps an unfinished pack for
 * the next block, so blocks must come in order.
 */
#pragma once

#include "Container/PackReader.h"
#include "Decoder/Input/StreamParser.h"

namespace FRAMIX
{

/// For the stream format.
class CPackParser final : public CStreamParser
{
public:
    void Parse(Container::ByteView block, InputBatch& batch) override;
    void Finish(InputBatch& batch) override;

private:
    WatermarkBytes Share(Container::ByteView watermark);

    Container::CPackReader m_reader;
    bool m_bHasBegun = false;
    WatermarkBytes m_pWatermark; ///< The latest.
};

} // namespace FRAMIX
