/*
 * Feeds a source's blocks to the target as frames, along one of two paths. Begin picks the path
 * from the head: an unknown head creates the demuxer, otherwise the pack reader cuts the stream.
 * Begin must therefore precede Input, and Finish comes last.
 */
#include "Conversion/Converter.h"

#include "Conversion/Mp4Target.h"
#include "Conversion/PackTarget.h"

namespace Conversion
{
namespace
{

std::unique_ptr<CTarget> MakeTarget(const Settings& settings, Output output)
{
    if (settings.target == TRANS_SYSTEM_MPEG4)
    {
        return std::make_unique<CMp4Target>(std::move(output));
    }
    return std::make_unique<CPackTarget>(std::move(output), settings.maxPesPayload);
}

} // namespace

// The target is built from m_settings, not from the moved-from parameter, so m_settings must stay
// declared first.
CConverter::CConverter(Settings settings, Output output)
    : m_settings(std::move(settings)), m_pTarget(MakeTarget(m_settings, std::move(output)))
{}

void CConverter::Begin()
{
    m_pTarget->Begin(Container::ReadHead(m_settings.head).value_or(Container::Head{}));
    if (Container::ClassifyHead(m_settings.head) == Container::HeadKind::Unknown)
    {
        // Here the head is the start of the container itself, so the demuxer needs those bytes
        // too.
        WriteUntimed(m_demuxer.emplace().Push(m_settings.head));
    }
}

void CConverter::Input(Container::ByteView block)
{
    if (m_demuxer)
    {
        return WriteUntimed(m_demuxer->Push(block));
    }
    m_reader.Append(block);
    while (const auto pack = m_reader.Next())
    {
        if (pack->isFlush)
        {
            m_pTarget->WriteFlushPacket();
        }
        else
        {
            m_pTarget->Write(pack->ToFrame(), m_vWatermark.empty() ? pack->watermark : m_vWatermark);
        }
    }
}

void CConverter::Finish()
{
    if (m_demuxer)
    {
        WriteUntimed(m_demuxer->Finish());
    }
    m_pTarget->Finish();
}

void CConverter::WriteUntimed(std::vector<Container::Frame> frames)
{
    for (Container::Frame& frame : frames)
    {
        // Demuxed times are shifted by the session's start, 40 ms becoming 5040 with a startMs of
        // 5000; packs keep theirs.
        frame.timeMs += m_settings.startMs;
        m_pTarget->Write(std::move(frame), m_vWatermark);
    }
}

} // namespace Conversion
