/*
 * Writes one clip file, either straight through or, with a key, as a header followed by sealed
 * chunks. Written bytes gather in m_vClear, and SealFullChunks moves them to disk chunk by chunk
 * once IfMade gives a key; until then they wait in memory. Sync waits for the key, seals the rest
 * as the last chunk and closes the file to further writes. m_uSealedChunks is both the index of
 * the next chunk and, times the chunk size, the clear position at which m_vClear begins.
 */
#include "InstantReplay/ClipFile.h"

#include <algorithm>
#include <cerrno>

namespace InstantReplay
{
namespace
{

using FRAMIX::CClipCipher;

constexpr uint64_t kSealedChunkSize = CClipCipher::kChunkSize + CClipCipher::kTagSize;

} // namespace

void CSealingKey::Make()
{
    // A second caller blocks here until the first is done. The error is written before the flag is
    // released, so a thread that sees the flag set sees the finished key and error too.
    std::call_once(m_made, [this] {
        m_iError = m_key.Create(m_strText);
        m_bMade.store(true, std::memory_order_release);
    });
}

const FRAMIX::CClipKey* CSealingKey::IfMade() const
{
    return m_bMade.load(std::memory_order_acquire) && m_iError == 0 ? &m_key : nullptr;
}

int CClipFile::CreateNew(const std::string& path, std::shared_ptr<CSealingKey> key)
{
    m_pKey = std::move(key);
    m_pCipher.reset();
    m_vClear.clear();
    m_uSealedChunks = 0;
    m_bWhole = false;
    return m_file.CreateNew(path);
}

int CClipFile::Write(const uint8_t* data, size_t size)
{
    if (!m_pKey)
    {
        return m_file.Write(data, size);
    }
    if (m_bWhole)
    {
        return EBADF;
    }
    m_vClear.insert(m_vClear.end(), data, data + size);
    return SealFullChunks();
}

int CClipFile::SealFullChunks()
{
    if (!m_pCipher)
    {
        const FRAMIX::CClipKey* key = m_pKey->IfMade();
        if (key == nullptr)
        {
            // What comes waits no longer for a key that could not be made.
            return m_pKey->HasFailed() ? EIO : 0;
        }
        if (const int error = BeginSealing(*key))
        {
            return error;
        }
    }
    size_t sealed = 0;
    // Strictly greater, so a chunk that is exactly full stays in memory: it may turn out to be the
    // last, which is sealed with another flag. With two and a half chunks waiting, two are sealed
    // and half a one stays.
    for (; m_vClear.size() - sealed > CClipCipher::kChunkSize; sealed += CClipCipher::kChunkSize)
    {
        const std::optional<Container::Bytes> chunk = m_pCipher->Seal(
            m_uSealedChunks, false, Container::ByteView(m_vClear).subspan(sealed, CClipCipher::kChunkSize));
        if (!chunk)
        {
            return EIO;
        }
        if (const int error = m_file.WriteAt(ChunkOffset(m_uSealedChunks), chunk->data(), chunk->size()))
        {
            return error;
        }
        ++m_uSealedChunks;
    }
    m_vClear.erase(m_vClear.begin(), m_vClear.begin() + static_cast<std::ptrdiff_t>(sealed));
    return 0;
}

int CClipFile::BeginSealing(const FRAMIX::CClipKey& key)
{
    auto cipher = std::make_unique<CClipCipher>();
    if (cipher->Create(key) != 0)
    {
        return EIO;
    }
    if (const int error = m_file.WriteAt(0, cipher->Header().data(), cipher->Header().size()))
    {
        return error;
    }
    // Kept only once the header is on disk, so after a failure the next call starts again with a
    // new cipher.
    m_pCipher = std::move(cipher);
    return 0;
}

// Needs m_pCipher, whose header comes first. Chunk 2 begins two sealed chunks, tags included,
// after the header.
uint64_t CClipFile::ChunkOffset(uint64_t index) const
{
    return m_pCipher->Header().size() + index * kSealedChunkSize;
}

int CClipFile::Resize(uint64_t size)
{
    if (!m_pKey)
    {
        return m_file.Resize(size);
    }
    const uint64_t sealedSize = m_uSealedChunks * CClipCipher::kChunkSize;
    if (size < sealedSize)
    {
        // The last chunk is never empty, but for a file with nothing in it.
        const uint64_t index = size == 0 ? 0 : (size - 1) / CClipCipher::kChunkSize;
        // With three chunks sealed and a cut to two chunks' length, the index is 1: that chunk
        // returns to m_vClear, and one full chunk is kept.
        if (const int error = TakeBackChunk(index))
        {
            return error;
        }
    }
    const uint64_t kept = size - m_uSealedChunks * CClipCipher::kChunkSize;
    // The minimum keeps a larger size from padding the data with zeros.
    m_vClear.resize(std::min<uint64_t>(kept, m_vClear.size()));
    return 0;
}

/// Opens the chunk at `index` again, and drops it and all after it from the file.
int CClipFile::TakeBackChunk(uint64_t index)
{
    Container::Bytes sealed(kSealedChunkSize);
    if (const int error = m_file.ReadAt(ChunkOffset(index), sealed.data(), sealed.size()))
    {
        return error;
    }
    std::optional<Container::Bytes> clear = m_pCipher->Unseal(index, false, sealed);
    if (!clear)
    {
        return EIO;
    }
    // Cut only after the chunk has been read and opened, so that a failure up to there loses
    // nothing.
    if (const int error = m_file.Resize(ChunkOffset(index)))
    {
        return error;
    }
    m_uSealedChunks = index;
    m_vClear = std::move(*clear);
    return 0;
}

int CClipFile::Sync()
{
    if (m_pKey && !m_bWhole)
    {
        m_pKey->Make();
        if (m_pKey->Error() != 0)
        {
            return EIO;
        }
        if (const int error = SealFullChunks())
        {
            return error;
        }
        // At most one chunk is left by now, and m_pCipher is set, since the key was made without
        // an error.
        const std::optional<Container::Bytes> last = m_pCipher->Seal(m_uSealedChunks, true, m_vClear);
        if (!last)
        {
            return EIO;
        }
        if (const int error = m_file.WriteAt(ChunkOffset(m_uSealedChunks), last->data(), last->size()))
        {
            return error;
        }
        m_vClear.clear();
        m_bWhole = true;
    }
    return m_file.Sync();
}

} // namespace InstantReplay
