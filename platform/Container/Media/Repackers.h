#pragma once

#include "Container/Media/FFmpeg.h"

#include <map>
#include <optional>

/// Turn a container's packets into the frames that the stream format carries.
namespace Container
{

/// Makes Annex B, and gives every key frame its parameter sets.
class CVideoRepacker
{
public:
    /// Nothing for a codec that the format cannot carry.
    static std::optional<CVideoRepacker> For(const AVCodecParameters& parameters);

    VideoCodec Codec() const { return m_codec; }

    /// Empty for a damaged packet. The packet's content is used up.
    Bytes Repack(AVPacket& packet);

private:
    /// What stands before a frame's first slice.
    struct Preamble
    {
        size_t delimiterEnd = 0;
        size_t kindsOfSet = 0;
    };

    explicit CVideoRepacker(VideoCodec codec) : m_codec(codec) {}

    [[nodiscard]] bool OpenFilter(const AVCodecParameters& parameters);
    Preamble NoteParameterSets(ByteView frame);

    VideoCodec m_codec;
    AvPtr<AVBSFContext> m_pFilter;         ///< Null when the container holds Annex B.
    std::map<int, Bytes> m_mParameterSets; ///< The latest of each type of NAL unit, in the order that they must come.
};

/// Passes G.711 on, and makes ADTS of AAC.
class CAudioRepacker
{
public:
    /// Nothing for sound that the format cannot carry.
    static std::optional<CAudioRepacker> For(const AVCodecParameters& parameters);

    AudioCodec Codec() const { return m_codec; }

    /// Empty for a packet that cannot be carried.
    Bytes Repack(const AVPacket& packet) const;

private:
    explicit CAudioRepacker(AudioCodec codec) : m_codec(codec) {}

    AudioCodec m_codec;
    std::optional<uint64_t> m_adtsHeader; ///< Without the length. Nothing when the packets need none.
};

} // namespace Container
