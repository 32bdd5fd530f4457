/*
 * Rewrites packets from a container as Annex B video and as G.711 or ADTS audio. Each repacker is
 * made by For, which checks the stream's parameters and answers nothing if they do not fit; Repack
 * then handles one packet at a time. The video side remembers parameter sets from the extra data
 * and from every packet, so its packets must come in stream order.
 */
#include "Container/Media/Repackers.h"

#include "Container/ByteOrder.h"

namespace Container
{
namespace
{

/// What a codec's NAL units look like.
struct NalSyntax
{
    const char* filter; ///< From length prefixes to start codes.
    // The type is found in the first byte of the unit's header. For H.264, 0x67 & 0x1F is 7; for
    // H.265, 0x40 >> 1 & 0x3F is 32.
    int typeShift;
    int typeMask;
    int firstSlice;
    int lastSlice;
    int firstSet;
    int lastSet;
    int delimiter;
};

constexpr NalSyntax kH264 = {"h264_mp4toannexb", 0, 0x1F, 1, 5, 7, 8, 9};
constexpr NalSyntax kH265 = {"hevc_mp4toannexb", 1, 0x3F, 0, 31, 32, 34, 35};

constexpr uint8_t kStartCode[] = {0, 0, 1};

const NalSyntax& SyntaxOf(VideoCodec codec)
{
    return codec == VideoCodec::H264 ? kH264 : kH265;
}

ByteView ExtraData(const AVCodecParameters& parameters)
{
    return {parameters.extradata, static_cast<size_t>(parameters.extradata_size)};
}

size_t FindStartCode(ByteView bytes, size_t from)
{
    // Without a match the search ends at the end of `bytes`, so the answer is then bytes.size().
    return static_cast<size_t>(std::ranges::search(bytes.subspan(from), kStartCode).begin() - bytes.begin());
}

constexpr size_t kAdtsHeaderSize = 7;
constexpr size_t kMaxAdtsSize = 0x1FFF;
constexpr int kAdtsLengthShift = 13;

/// The ADTS header for an AudioSpecificConfig, if ADTS can say the same.
std::optional<uint64_t> AdtsHeader(ByteView config)
{
    constexpr unsigned kLowComplexity = 2;
    constexpr unsigned kLastAdtsType = 4;
    constexpr unsigned kBandReplication = 5;
    constexpr unsigned kParametricStereo = 29;
    constexpr unsigned kLastRateIndex = 12;
    constexpr unsigned kLastChannelLayout = 7;
    constexpr uint64_t kFixedBits = 0xFFF10000001FFC; // MPEG-4, no CRC, a variable rate, one block.

    // A config that is too short reads as 0, which gives type 0 and is refused below. As an
    // example, 0x1210 gives type 2, rate index 4 and 2 channels.
    const auto bits = config.size() >= 2 ? ReadBigEndian<uint16_t>(config, 0) : uint16_t{0};
    uint64_t type = bits >> 11;
    const uint64_t rateIndex = bits >> 7 & 0xF;
    const uint64_t channels = bits >> 3 & 0xF;
    if (type == kBandReplication || type == kParametricStereo)
    {
        type = kLowComplexity; // A decoder finds the extension in the data.
    }
    // ADTS has two bits for the type less one, so only 1 to 4 fit. A rate index above 12 names no
    // rate in the table, and channel layout 0 is described elsewhere in the config.
    if (type == 0 || type > kLastAdtsType || rateIndex > kLastRateIndex || channels == 0 ||
        channels > kLastChannelLayout)
    {
        return std::nullopt;
    }
    // The seven header bytes are built as one 56-bit number. The 13 bits for the length stay 0
    // until Repack fills them in.
    return kFixedBits | (type - 1) << 38 | rateIndex << 34 | channels << 30;
}

bool IsAdts(ByteView data)
{
    // The mask checks the sync word and the layer, and ignores the MPEG version and the CRC flag:
    // 0xFFF1 and 0xFFF9 both pass.
    return data.size() >= kAdtsHeaderSize && (ReadBigEndian<uint16_t>(data, 0) & 0xFFF6) == 0xFFF0;
}

} // namespace

std::optional<CVideoRepacker> CVideoRepacker::For(const AVCodecParameters& parameters)
{
    if (parameters.codec_id != AV_CODEC_ID_H264 && parameters.codec_id != AV_CODEC_ID_HEVC)
    {
        return std::nullopt;
    }
    CVideoRepacker repacker(parameters.codec_id == AV_CODEC_ID_H264 ? VideoCodec::H264 : VideoCodec::H265);
    const ByteView extra = ExtraData(parameters);
    // Annex B begins with a start code of three bytes, found at 0, or of four, found at 1. Missing
    // extra data counts as Annex B too, and the sets must then come in the packets.
    const bool isAnnexB = extra.empty() || FindStartCode(extra, 0) <= 1;
    if (!isAnnexB && !repacker.OpenFilter(parameters))
    {
        return std::nullopt;
    }
    // Once initialised, the filter holds the extra data converted to start codes in par_out.
    repacker.NoteParameterSets(isAnnexB ? extra : ExtraData(*repacker.m_pFilter->par_out));
    return repacker;
}

bool CVideoRepacker::OpenFilter(const AVCodecParameters& parameters)
{
    AVBSFContext* filter = nullptr;
    const AVBitStreamFilter* kind = av_bsf_get_by_name(SyntaxOf(m_codec).filter);
    if (kind == nullptr || av_bsf_alloc(kind, &filter) < 0)
    {
        return false;
    }
    m_pFilter.reset(filter);
    // The filter reads its input parameters in av_bsf_init, so they are copied first.
    return avcodec_parameters_copy(filter->par_in, &parameters) >= 0 && av_bsf_init(filter) >= 0;
}

Bytes CVideoRepacker::Repack(AVPacket& packet)
{
    // Read first, because the filter takes over the packet's content.
    const bool isKey = (packet.flags & AV_PKT_FLAG_KEY) != 0;
    if (packet.size <= 0 || (m_pFilter && (av_bsf_send_packet(m_pFilter.get(), &packet) < 0 ||
                                           av_bsf_receive_packet(m_pFilter.get(), &packet) < 0)))
    {
        return {};
    }
    const ByteView data(packet.data, static_cast<size_t>(packet.size));
    const Preamble preamble = NoteParameterSets(data);

    Bytes frame;
    AppendBytes(frame, data.first(preamble.delimiterEnd));
    // If any known kind of set is missing, all are inserted, after the delimiter, which must stay
    // first. An H.264 key frame with type 7 but no type 8 has one kind of two, so both go in and
    // its own type 7 follows again.
    if (isKey && preamble.kindsOfSet < m_mParameterSets.size())
    {
        for (const auto& [type, sets] : m_mParameterSets)
        {
            AppendBytes(frame, sets);
        }
    }
    AppendBytes(frame, data.subspan(preamble.delimiterEnd));
    return frame;
}

CVideoRepacker::Preamble CVideoRepacker::NoteParameterSets(ByteView frame)
{
    const NalSyntax& syntax = SyntaxOf(m_codec);
    Preamble preamble;
    std::map<int, Bytes> found;
    // The condition leaves room for the header byte after the start code. If the next unit has a
    // four-byte start code, its first zero is counted with the unit before, where Annex B allows
    // trailing zeros.
    for (size_t begin = FindStartCode(frame, 0), end = 0; begin + sizeof(kStartCode) < frame.size(); begin = end)
    {
        const int type = frame[begin + sizeof(kStartCode)] >> syntax.typeShift & syntax.typeMask;
        if (type >= syntax.firstSlice && type <= syntax.lastSlice)
        {
            // Sets that matter to this frame stand before its first slice, so the picture data
            // need not be scanned.
            break;
        }
        end = FindStartCode(frame, begin + sizeof(kStartCode));
        if (type == syntax.delimiter)
        {
            preamble.delimiterEnd = end;
        }
        else if (type >= syntax.firstSet && type <= syntax.lastSet)
        {
            // Several sets of one type in the same frame are kept one after the other.
            found[type].push_back(0); // A parameter set has the long start code.
            AppendBytes(found[type], frame.subspan(begin, end - begin));
        }
    }
    preamble.kindsOfSet = found.size();
    // merge adds only the types that `found` lacks, so new sets replace old ones of their type.
    // With 8 found and 7 and 8 stored, the old 7 and the new 8 remain. The kinds are counted
    // before this, or old sets would pass for the frame's own.
    found.merge(m_mParameterSets);
    m_mParameterSets = std::move(found);
    return preamble;
}

std::optional<CAudioRepacker> CAudioRepacker::For(const AVCodecParameters& parameters)
{
    if (parameters.codec_id == AV_CODEC_ID_AAC)
    {
        CAudioRepacker repacker(AudioCodec::Aac);
        repacker.m_adtsHeader = AdtsHeader(ExtraData(parameters));
        // Without extra data no header can be built, but the packets may already be ADTS. Repack
        // drops those that are not.
        return repacker.m_adtsHeader || parameters.extradata_size == 0 ? std::optional(repacker) : std::nullopt;
    }
    for (const AudioCodec codec : {AudioCodec::ALaw, AudioCodec::MuLaw})
    {
        if (parameters.codec_id == ToCodecId(codec) && parameters.sample_rate == kG711SampleRate &&
            parameters.ch_layout.nb_channels == 1)
        {
            return CAudioRepacker(codec);
        }
    }
    return std::nullopt;
}

Bytes CAudioRepacker::Repack(const AVPacket& packet) const
{
    const ByteView data(packet.data, static_cast<size_t>(packet.size));
    Bytes frame;
    if (m_codec == AudioCodec::Aac && !IsAdts(data))
    {
        // The ADTS length includes the header: 300 bytes of sound give 307. More than 8191 would
        // spill out of its 13 bits into the fields above.
        const uint64_t size = kAdtsHeaderSize + data.size();
        if (!m_adtsHeader || data.empty() || size > kMaxAdtsSize)
        {
            return {};
        }
        AppendBigEndian(frame, *m_adtsHeader | size << kAdtsLengthShift, kAdtsHeaderSize);
    }
    AppendBytes(frame, data);
    return frame;
}

} // namespace Container
