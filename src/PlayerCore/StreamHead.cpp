#include "PlayerCore/StreamHead.h"

#include "Base/FormatSwitch.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

// Both kinds of head have their fields at the same offsets.
constexpr size_t kSystemFormatAt = 8;
constexpr size_t kVideoFormatAt = 10;
constexpr size_t kAudioFormatAt = 12;
constexpr size_t kChannelsAt = 14;
constexpr size_t kBitsPerSampleAt = 15;
constexpr size_t kSampleRateAt = 16;
constexpr size_t kMarkerAt = 24;
constexpr size_t kDecodeIdAt = 24;

constexpr size_t kDecodeIdSize = 10;
constexpr uint8_t kEncryptedMarker = 0x81;

} // namespace

CStreamHead::CStreamHead(std::span<const uint8_t> bytes)
{
    const auto kept = bytes.first(std::min(bytes.size(), kMaxSize));
    m_vBytes.assign(kept.begin(), kept.end());
}

uint16_t CStreamHead::SystemFormat() const
{
    return LittleEndianAt(kSystemFormatAt);
}

uint16_t CStreamHead::VideoFormat() const
{
    return LittleEndianAt(kVideoFormatAt);
}

uint16_t CStreamHead::AudioFormat() const
{
    return LittleEndianAt(kAudioFormatAt);
}

bool CStreamHead::BeginsWith(std::span<const uint8_t> other) const
{
    return other.size() <= m_vBytes.size() && std::ranges::equal(other, Bytes().first(other.size()));
}

bool CStreamHead::IsEncrypted() const
{
    return ByteAt(kMarkerAt) == kEncryptedMarker;
}

std::string CStreamHead::DecodeId() const
{
    std::string id;
    for (size_t at = kDecodeIdAt; id.size() < kDecodeIdSize && ByteAt(at) != 0; ++at)
    {
        id += static_cast<char>(ByteAt(at));
    }
    return id;
}

bool CStreamHead::IsOfDahua() const
{
    return GetKind() == Kind::Dahua || (GetKind() == Kind::Gateway && DecodeId().starts_with("dahua"));
}

CStreamHead CStreamHead::ToZqrb() const
{
    CStreamHead own;
    own.m_vBytes = {'Z', 'Q', 'R', 'B'};
    own.m_vBytes.resize(Container::kHeadSize);
    const auto put = [&own](size_t offset, int value) {
        own.m_vBytes[offset] = static_cast<uint8_t>(value);
        own.m_vBytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(kSystemFormatAt, Base::SystemFormSwitch(BigEndianAt(kSystemFormatAt)));
    put(kVideoFormatAt, Base::VideoFormSwitch(BigEndianAt(kVideoFormatAt)));
    put(kAudioFormatAt, Base::AudioFormSwitch(BigEndianAt(kAudioFormatAt)));
    put(kSampleRateAt, BigEndianAt(kSampleRateAt));
    own.m_vBytes[kChannelsAt] = ByteAt(kChannelsAt);
    own.m_vBytes[kBitsPerSampleAt] = ByteAt(kBitsPerSampleAt);
    return own;
}

uint8_t CStreamHead::ByteAt(size_t offset) const
{
    return offset < m_vBytes.size() ? m_vBytes[offset] : 0;
}

uint16_t CStreamHead::LittleEndianAt(size_t offset) const
{
    return static_cast<uint16_t>(ByteAt(offset) | ByteAt(offset + 1) << 8);
}

uint16_t CStreamHead::BigEndianAt(size_t offset) const
{
    return static_cast<uint16_t>(ByteAt(offset) << 8 | ByteAt(offset + 1));
}

} // namespace QuorvidPluginManager
