#pragma once

#include "Container/Frame.h"

#include <array>
#include <optional>
#include <string>

namespace FRAMIX
{

/// Seals and opens the chunks of one encrypted clip, as docs/encrypted-clips.md describes.
class CClipCipher
{
public:
    static constexpr size_t kHeaderSize = 48;
    static constexpr size_t kChunkSize = 64 << 10;
    static constexpr size_t kTagSize = 16;

    static bool IsEncrypted(Container::ByteView firstBytes);

    CClipCipher() = default;
    CClipCipher(const CClipCipher&) = delete;
    CClipCipher& operator=(const CClipCipher&) = delete;
    ~CClipCipher();

    // One of these, once. Both take a moment, on purpose, and answer 0 or the code.

    /// For a new clip, with a new salt.
    [[nodiscard]] int Create(const std::string& key);
    [[nodiscard]] int Open(Container::ByteView header, const std::string& key);

    Container::ByteView Header() const { return m_vHeader; }

    /// The chunk with its tag.
    std::optional<Container::Bytes> Seal(uint64_t index, bool isLast, Container::ByteView clear) const;
    /// Nothing if the chunk has been changed, moved or made the last.
    std::optional<Container::Bytes> Unseal(uint64_t index, bool isLast, Container::ByteView sealed) const;

private:
    [[nodiscard]] bool DeriveKey(const std::string& key);

    Container::Bytes m_vHeader;
    std::array<uint8_t, 32> m_key{};
};

} // namespace FRAMIX
