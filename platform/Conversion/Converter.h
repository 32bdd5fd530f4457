#pragma once

#include "Container/Media/PushDemuxer.h"
#include "Container/PackReader.h"
#include "Conversion/Target.h"

namespace Conversion
{

/// What a session was created with.
struct Settings
{
    Container::Bytes head;
    int32_t target = TRANS_SYSTEM_MPEG2_PS;
    size_t maxPesPayload = 0;
    int64_t startMs = 0;
};

/// Takes a source's blocks, and puts the target's bytes out. Its calls throw Failure.
class CConverter
{
public:
    CConverter(Settings settings, Output output);

    void Begin();
    void Input(Container::ByteView block);
    void Finish();

    /// Without one, a pack keeps the watermark that it came with. The output may call this.
    void SetWatermark(Container::ByteView buffer) { m_vWatermark.assign(buffer.begin(), buffer.end()); }

private:
    void WriteUntimed(std::vector<Container::Frame> frames);

    const Settings m_settings;
    const std::unique_ptr<CTarget> m_pTarget;
    Container::Bytes m_vWatermark;

    Container::CPackReader m_reader;
    std::optional<Container::CPushDemuxer> m_demuxer; ///< In the reader's place, for an ordinary container.
};

} // namespace Conversion
