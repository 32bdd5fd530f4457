#pragma once

#include "Container/Media/FFmpeg.h"

#include <optional>

namespace Conversion
{

/// Makes the AAC packets of an MP4 file from a stream's sound. Their times count samples, and follow the frames' times
/// without a gap for as long as the two stay close. Its calls throw Failure.
class CSoundTrack
{
public:
    using Packets = std::vector<Container::AvPtr<AVPacket>>;

    /// For sound like this frame's. Null when it cannot be read.
    static std::unique_ptr<CSoundTrack> For(const Container::Frame& frame);

    virtual ~CSoundTrack() = default;

    Container::AudioCodec Codec() const { return m_codec; }
    int SampleRate() const { return m_iSampleRate; }

    virtual void Describe(AVCodecParameters& parameters) const = 0;

    /// The frame's time counts from the file's beginning.
    void Add(const Container::Frame& frame, Packets& packets);
    virtual void Finish(Packets& packets) = 0;

protected:
    CSoundTrack(Container::AudioCodec codec, int sampleRate) : m_codec(codec), m_iSampleRate(sampleRate) {}

    /// Takes sound that begins at sample `position`, and answers how many samples it held.
    virtual int64_t Convert(Container::ByteView sound, int64_t position, Packets& packets) = 0;

private:
    const Container::AudioCodec m_codec;
    const int m_iSampleRate;
    std::optional<int64_t> m_nextSample;
};

/// Gives a track its decoder's configuration.
void SetExtraData(AVCodecParameters& parameters, Container::ByteView data);

} // namespace Conversion
