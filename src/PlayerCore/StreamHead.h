#pragma once

#include "Container/Head.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QuorvidPluginManager
{

/// The format that the host is told for a video format of a stream that is marked as encrypted, if it has one.
constexpr std::optional<uint16_t> EncryptedVideoFormat(uint16_t format)
{
    constexpr uint16_t kShortH264 = 1;
    constexpr uint16_t kEncryptedH264 = 0xE401;
    constexpr uint16_t kEncryptedH265 = 0xE402;
    if (format == kShortH264 || format == static_cast<uint16_t>(Container::VideoCodec::H264))
    {
        return kEncryptedH264;
    }
    return format == static_cast<uint16_t>(Container::VideoCodec::H265) ? std::optional(kEncryptedH265) : std::nullopt;
}

/// The head that a stream begins with. It is never read past its size: a field that it lacks reads as zero.
class CStreamHead
{
public:
    using Kind = Container::HeadKind;

    static constexpr size_t kMaxSize = 1024;

    CStreamHead() = default;
    /// Keeps at most kMaxSize bytes.
    explicit CStreamHead(std::span<const uint8_t> bytes);

    std::span<const uint8_t> Bytes() const { return m_vBytes; }
    bool IsEmpty() const { return m_vBytes.empty(); }
    Kind GetKind() const { return Container::ClassifyHead(m_vBytes); }

    /// The three format codes as they are stored, without regard to a ZJOV head's byte order.
    uint16_t SystemFormat() const;
    uint16_t VideoFormat() const;
    uint16_t AudioFormat() const;

    /// Whether all of `other` is what this head begins with.
    bool BeginsWith(std::span<const uint8_t> other) const;
    /// Whether a ZQRB head marks its video as encrypted.
    bool IsEncrypted() const;
    /// A ZJOV head's decode identifier.
    std::string DecodeId() const;
    /// Whether it is a Dahua head, or a ZJOV head that stands for one.
    bool IsOfDahua() const;
    /// The ZQRB head that says what this ZJOV head says.
    CStreamHead ToZqrb() const;

private:
    uint8_t ByteAt(size_t offset) const;
    uint16_t LittleEndianAt(size_t offset) const;
    uint16_t BigEndianAt(size_t offset) const;

    std::vector<uint8_t> m_vBytes;
};

} // namespace QuorvidPluginManager
