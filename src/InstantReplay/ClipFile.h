#pragma once

#include "Decoder/File/ClipCipher.h"
#include "Runtime/File.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace InstantReplay
{

/// A clip's key: the costly half that all its files share. It is made once, off the stream, and looked at from the
/// stream's thread without waiting for it.
class CSealingKey
{
public:
    explicit CSealingKey(std::string text) : m_strText(std::move(text)) {}
    CSealingKey(const CSealingKey&) = delete;
    CSealingKey& operator=(const CSealingKey&) = delete;

    /// Makes it, unless that has been done; returns once it is made. Takes a moment, on purpose.
    void Make();
    /// Null while it is being made, or where it could not be.
    const FRAMIX::CClipKey* IfMade() const;
    /// Once it has been made: 0, or why it could not be.
    int Error() const { return m_iError; }
    /// Whether it has been made, and could not be.
    bool HasFailed() const { return m_bMade.load(std::memory_order_acquire) && m_iError != 0; }

private:
    const std::string m_strText;
    std::once_flag m_made;
    FRAMIX::CClipKey m_key;
    int m_iError = 0;
    std::atomic<bool> m_bMade = false; ///< Publishes the two above.
};

/// One file of a clip. With a key, it is sealed as it is written, in the chunks of docs/encrypted-clips.md, so that
/// nothing clear ever stands on the disk: the chunk that is being filled, and all that comes while the key is being
/// made, stay in memory, and Sync seals the last one. What the process leaves without a Sync lacks that chunk, and
/// does not play. A chunk is sealed only once more follows it, so the file is what sealing the whole would make.
class CClipFile
{
public:
    /// A clear file without a key. Answers the system's error number, as all below do.
    [[nodiscard]] int CreateNew(const std::string& path, std::shared_ptr<CSealingKey> key);
    [[nodiscard]] int Write(const uint8_t* data, size_t size);
    /// Keeps the first `size` bytes of what has been written.
    [[nodiscard]] int Resize(uint64_t size);
    /// Seals what is left first; the file is then whole, and takes no more.
    [[nodiscard]] int Sync();
    [[nodiscard]] int Close() { return m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    bool HasName() const { return m_file.HasName(); }

private:
    /// Seals every chunk that more follows, once the key is made.
    [[nodiscard]] int SealFullChunks();
    [[nodiscard]] int Seal(size_t size, bool isLast);
    [[nodiscard]] int BeginSealing(const FRAMIX::CClipKey& key);
    [[nodiscard]] int TakeBackChunk(uint64_t index);
    uint64_t ChunkOffset(uint64_t index) const;

    XRT_File m_file;
    std::shared_ptr<CSealingKey> m_pKey;
    std::unique_ptr<FRAMIX::CClipCipher> m_pCipher; ///< Once the key is made.
    Container::Bytes m_vClear;                      ///< What comes after the sealed chunks.
    uint64_t m_uSealedChunks = 0;
    bool m_bWhole = false;
};

} // namespace InstantReplay
