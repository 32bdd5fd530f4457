/*
 * Writes each frame as a pack and hands it out at once, keeping only the picture size of the
 * latest key frame between calls.
 */
#include "Conversion/PackTarget.h"

#include "Container/PackWriter.h"

namespace Conversion
{

CPackTarget::CPackTarget(Output output, size_t maxPesPayload)
    : m_fnOutput(std::move(output)),
      m_uMaxPesPayload(maxPesPayload != 0 ? maxPesPayload : Container::PackOptions{}.maxPesPayload)
{}

void CPackTarget::Begin(const Container::Head& head)
{
    Container::Head own = head;
    // The head names the format written here, whatever the source's head said.
    own.systemFormat = Container::kSystemProgramStream;
    Container::HeadBytes bytes = Container::WriteHead(own);
    m_fnOutput(MakeOutput(KASMO_OUTPUT_HEAD, bytes));
}

void CPackTarget::Write(Container::Frame frame, Container::ByteView watermark)
{
    if (frame.IsKey())
    {
        m_size = ReadPictureSize(frame);
    }
    Container::Bytes pack = Container::WritePack(frame, {m_uMaxPesPayload, watermark});
    KASMO_OUTPUT output = MakeOutput(frame.IsVideo() ? KASMO_OUTPUT_VIDEO : KASMO_OUTPUT_AUDIO, pack);
    // Sound carries the size too, and it is zero until a key frame has been read.
    output.dwWidth = static_cast<uint32_t>(m_size.width);
    output.dwHeight = static_cast<uint32_t>(m_size.height);
    m_fnOutput(output);
}

void CPackTarget::WriteFlushPacket()
{
    // MakeOutput takes writable bytes, so it gets a copy of the packet.
    auto bytes = Container::kFlushPacket;
    m_fnOutput(MakeOutput(KASMO_OUTPUT_PRIVATE, bytes));
}

} // namespace Conversion
