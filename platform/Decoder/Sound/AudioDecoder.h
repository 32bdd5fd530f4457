#pragma once

#include "Container/Frame.h"
#include "Container/Media/FFmpeg.h"
#include "Decoder/Sound/Samples.h"

namespace FRAMIX
{

/// Decodes G.711 and AAC, and follows a change of codec or format. Not thread-safe.
class CAudioDecoder
{
public:
    /// At the stream's own rate, in one channel or two. Empty for a damaged frame.
    Samples Decode(const Container::Frame& frame);

private:
    [[nodiscard]] bool Open(Container::AudioCodec codec);
    void Append(const AVFrame& decoded, Samples& samples);

    Container::AudioCodec m_codec = Container::AudioCodec::None;
    Container::AvPtr<AVCodecContext> m_pDecoder;
    Container::AvPtr<SwrContext> m_pConverter;
};

} // namespace FRAMIX
