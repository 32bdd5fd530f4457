#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace QuorvidPluginManager
{

/// The head that a stream begins with. It is never read past its size: a field that it lacks reads as zero.
class CStreamHead
{
public:
    enum class Kind
    {
        Zqrb,    ///< The own format.
        Zjov,    ///< A container whose decode identifier names the coding inside.
        Dahua,   ///< Four bytes 0x04.
        Unknown, ///< Also an empty head.
    };

    static constexpr size_t kMaxSize = 1024;

    CStreamHead() = default;
    /// Keeps at most kMaxSize bytes.
    explicit CStreamHead(std::span<const uint8_t> bytes);

    std::span<const uint8_t> Bytes() const { return m_vBytes; }
    bool IsEmpty() const { return m_vBytes.empty(); }
    Kind GetKind() const;

    /// The three format codes as they are stored, without regard to a ZJOV head's byte order.
    uint16_t SystemFormat() const;
    uint16_t VideoFormat() const;
    uint16_t AudioFormat() const;

    /// Whether a ZQRB head marks its video as encrypted.
    bool IsEncrypted() const;
    /// A ZJOV head's decode identifier.
    std::string DecodeId() const;
    /// The ZQRB head that says what this ZJOV head says.
    CStreamHead ToZqrb() const;

private:
    uint8_t ByteAt(size_t offset) const;
    uint16_t LittleEndianAt(size_t offset) const;
    uint16_t BigEndianAt(size_t offset) const;

    std::vector<uint8_t> m_vBytes;
};

} // namespace QuorvidPluginManager
