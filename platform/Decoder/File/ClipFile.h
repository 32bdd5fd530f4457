#pragma once

#include "Decoder/File/ClipCipher.h"
#include "Runtime/File.h"

namespace FRAMIX
{

/// The clear bytes of a local file. An encrypted clip is decrypted in memory, a chunk at a time. Not thread-safe.
class CClipFile
{
public:
    /// Once. `key` matters only for an encrypted clip. Answers 0 or the code.
    [[nodiscard]] int Open(const std::string& path, const std::string& key);

    uint64_t Size() const { return m_uSize; }
    /// Fills the front of `buffer`, and answers with how much: 0 at the end, and after a failure.
    size_t Read(uint64_t offset, std::span<uint8_t> buffer);
    /// 0, or the code of the first read that has failed.
    [[nodiscard]] int Failure() const { return m_iFailure; }

private:
    [[nodiscard]] int OpenEncrypted(Container::ByteView header, const std::string& key);
    [[nodiscard]] bool LoadChunk(uint64_t index);

    XRT_File m_file;
    uint64_t m_uFileSize = 0;
    uint64_t m_uSize = 0;
    int m_iFailure = 0;

    std::optional<CClipCipher> m_cipher;
    uint64_t m_uHeaderSize = 0;
    uint64_t m_uChunkCount = 0;
    std::optional<uint64_t> m_loadedChunk;
    Container::Bytes m_vChunk;
};

} // namespace FRAMIX
