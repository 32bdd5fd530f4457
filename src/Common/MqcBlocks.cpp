#include "Common/MqcBlocks.h"

#include "Container/ByteOrder.h"
#include "Container/Head.h"
#include "Runtime/BoundedCopy.h"
#include "quorvid/sdk/mqc.h"

#include <algorithm>
#include <initializer_list>

namespace
{

using Container::AudioCodec;
using Container::VideoCodec;

constexpr size_t kVersionOffset = 4;
constexpr size_t kRecordedTagOffset = 24;
constexpr size_t kLiveTagOffset = 26;
constexpr uint16_t kHeadVersion = 0x0101;
constexpr uint16_t kSystemRtmp = 13;

template <typename Record>
Record ReadPadded(std::span<const uint8_t> block)
{
    Record record{};
    // The size copied never exceeds the record's, and the rest stays zero.
    static_cast<void>(XRT_Memcpy_s(&record, sizeof record, block.data(), std::min(sizeof record, block.size())));
    return record;
}

/// `value` if it names one of the codecs, else 0.
template <typename Codec>
uint16_t KnownCodec(int32_t value, std::initializer_list<Codec> known)
{
    const auto isValue = [value](Codec codec) { return static_cast<int32_t>(codec) == value; };
    return std::ranges::any_of(known, isValue) ? static_cast<uint16_t>(value) : 0;
}

MqcHead HeadOfFormat(const MQCFormat& format)
{
    MqcHead head = Container::WriteHead(
        {format.systemFormat,
         {static_cast<VideoCodec>(format.videoFormat), static_cast<AudioCodec>(format.audioFormat)}});
    Container::WriteLittleEndian(head, kVersionOffset, kHeadVersion);
    return head;
}

MqcHead HeadOfDescription(const MQCMediaDescription& description, MqcTagPlace place)
{
    MqcHead head =
        HeadOfFormat({kSystemRtmp, KnownCodec(description.videoFormat, {VideoCodec::H264, VideoCodec::H265}),
                      KnownCodec(description.audioFormat, {AudioCodec::Aac, AudioCodec::MuLaw, AudioCodec::ALaw})});
    if (place == MqcTagPlace::Live)
    {
        head[kLiveTagOffset] = static_cast<uint8_t>(description.tag);
    }
    else
    {
        Container::WriteLittleEndian(head, kRecordedTagOffset, description.tag);
    }
    return head;
}

} // namespace

bool IsMqcStreamData(int type)
{
    return type == MQC_DATA_VIDEO || type == MQC_DATA_AUDIO || (type >= MQC_DATA_STREAM && type <= MQC_DATA_STREAM_3);
}

std::optional<MqcHead> ReadMqcHead(int type, std::span<const uint8_t> block, MqcTagPlace place)
{
    switch (type)
    {
    case MQC_DATA_DESCRIPTION:
        return HeadOfDescription(ReadPadded<MQCMediaDescription>(block), place);
    case MQC_DATA_FORMAT:
        return HeadOfFormat(ReadPadded<MQCFormat>(block));
    case MQC_DATA_HEAD:
        return ReadPadded<MqcHead>(block);
    default:
        return std::nullopt;
    }
}
