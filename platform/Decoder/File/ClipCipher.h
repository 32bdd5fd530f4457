#pragma once

#include "Container/Frame.h"

#include <array>
#include <optional>
#include <string>

namespace FRAMIX
{

/// The costly half of the key of a clip's files, which they all share: the host's key text, stretched with the clip's
/// salt. Each file draws a key of its own from it at little cost.
class CClipKey
{
public:
    static constexpr size_t kSaltSize = 16;

    CClipKey() = default;
    CClipKey(const CClipKey&) = delete;
    CClipKey& operator=(const CClipKey&) = delete;
    ~CClipKey();

    /// For a new clip, with a new salt. Takes a moment, on purpose. Answers 0 or the code.
    [[nodiscard]] int Create(const std::string& key);
    /// For a clip that is read, with its salt and count.
    [[nodiscard]] bool Derive(const std::string& key, Container::ByteView salt, uint32_t iterations);

    Container::ByteView Salt() const { return m_salt; }
    uint32_t Iterations() const { return m_uIterations; }
    Container::ByteView Secret() const { return m_key; }

private:
    std::array<uint8_t, kSaltSize> m_salt{};
    uint32_t m_uIterations = 0;
    std::array<uint8_t, 32> m_key{};
};

/// Seals and opens the chunks of one encrypted clip file, as docs/encrypted-clips.md describes.
class CClipCipher
{
public:
    static constexpr size_t kMaxHeaderSize = 64;
    static constexpr size_t kChunkSize = 64 << 10;
    static constexpr size_t kTagSize = 16;

    static bool IsEncrypted(Container::ByteView firstBytes);
    /// How long the head of an encrypted file is, from its first bytes; 0 for a version that is not known.
    static size_t HeaderSize(Container::ByteView firstBytes);

    CClipCipher() = default;
    CClipCipher(const CClipCipher&) = delete;
    CClipCipher& operator=(const CClipCipher&) = delete;
    ~CClipCipher();

    // One of these, once. Both answer 0 or the code.

    /// For a new file of the clip, with a new salt of its own.
    [[nodiscard]] int Create(const CClipKey& clipKey);
    /// Takes a moment, on purpose.
    [[nodiscard]] int Open(Container::ByteView header, const std::string& key);

    Container::ByteView Header() const { return m_vHeader; }

    /// The chunk with its tag.
    std::optional<Container::Bytes> Seal(uint64_t index, bool isLast, Container::ByteView clear) const;
    /// Nothing if the chunk has been changed, moved or made the last.
    std::optional<Container::Bytes> Unseal(uint64_t index, bool isLast, Container::ByteView sealed) const;

private:
    [[nodiscard]] bool DeriveFileKey(const CClipKey& clipKey);
    /// What each chunk's tag covers: the head before the key check.
    Container::ByteView AssociatedData() const;

    Container::Bytes m_vHeader;
    std::array<uint8_t, 32> m_key{};
};

} // namespace FRAMIX
