#pragma once

#include "Conversion/PictureSize.h"
#include "Conversion/Target.h"

namespace Conversion
{

/// The stream format, a pack at a time.
class CPackTarget final : public CTarget
{
public:
    /// A `maxPesPayload` of 0 is as much as fits.
    CPackTarget(Output output, size_t maxPesPayload);

    void Begin(const Container::Head& head) override;
    void Write(Container::Frame frame, Container::ByteView watermark) override;
    void WriteFlushPacket() override;
    void Finish() override {} // Nothing is held back.

private:
    const Output m_fnOutput;
    const size_t m_uMaxPesPayload;
    PictureSize m_size;
};

} // namespace Conversion
