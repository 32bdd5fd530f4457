/*
 * Reads a clip at any offset and gives out clear bytes, whether the file is encrypted or not. Open
 * looks at the first bytes and sets up the cipher if they call for it; after that Read turns an
 * offset into a chunk, which LoadChunk decrypts and keeps for the next reads. A failure in Read is
 * remembered, and later reads then give nothing.
 */
#include "Decoder/File/ClipFile.h"

#include "Decoder/Codes.h"

namespace FRAMIX
{
namespace
{

constexpr size_t kSealedChunkSize = CClipCipher::kChunkSize + CClipCipher::kTagSize;

} // namespace

int CClipFile::Open(const std::string& path, const std::string& key)
{
    if (m_file.OpenForReading(path) != 0 || m_file.Size() < 0)
    {
        return kErrorOpenFile;
    }
    m_uSize = m_uFileSize = m_file.Size();

    Container::Bytes header(CClipCipher::kMaxHeaderSize);
    // No cipher is set yet, so this reads the raw file. A shorter file shrinks the header.
    header.resize(Read(0, header));
    if (!CClipCipher::IsEncrypted(header))
    {
        // Still 0 for a plain file, unless reading the first bytes failed.
        return m_iFailure;
    }
    // A head that is cut short, or of a version that is not known, is refused.
    header.resize(std::min(header.size(), CClipCipher::HeaderSize(header)));
    return OpenEncrypted(header, key);
}

int CClipFile::OpenEncrypted(Container::ByteView header, const std::string& key)
{
    if (const int code = m_cipher.emplace().Open(header, key); code != 0)
    {
        return code;
    }
    m_uHeaderSize = header.size();
    const uint64_t sealedSize = m_uFileSize - m_uHeaderSize;
    // Rounds up, as the last chunk may be short. With 100032 sealed bytes and chunks of 65552 this
    // gives 2, and the clear size below is 100032 - 2 * 16 = 100000.
    m_uChunkCount = (sealedSize + kSealedChunkSize - 1) / kSealedChunkSize;
    // Only the last chunk tells a whole clip from one that has been cut.
    if (m_uChunkCount == 0 || !LoadChunk(m_uChunkCount - 1))
    {
        return kErrorFileFormat;
    }
    m_uSize = sealedSize - m_uChunkCount * CClipCipher::kTagSize;
    return 0;
}

size_t CClipFile::Read(uint64_t offset, std::span<uint8_t> buffer)
{
    if (offset >= m_uSize || m_iFailure != 0)
    {
        return 0;
    }
    if (!m_cipher)
    {
        const size_t count = std::min(buffer.size(), m_uSize - offset);
        m_iFailure = m_file.ReadAt(offset, buffer.data(), count) == 0 ? 0 : kErrorOpenFile;
        return m_iFailure == 0 ? count : 0;
    }
    if (!LoadChunk(offset / CClipCipher::kChunkSize))
    {
        m_iFailure = kErrorFileFormat;
        return 0;
    }
    // Offset 70000 lies in chunk 1 at 4464. A read stops at the end of its chunk, so it may give
    // fewer bytes than asked for before the clip ends.
    const auto rest = Container::ByteView(m_vChunk).subspan(offset % CClipCipher::kChunkSize);
    const size_t count = std::min(buffer.size(), rest.size());
    std::ranges::copy(rest.first(count), buffer.begin());
    return count;
}

bool CClipFile::LoadChunk(uint64_t index)
{
    if (m_loadedChunk == index)
    {
        return true;
    }
    const uint64_t offset = m_uHeaderSize + index * kSealedChunkSize;
    Container::Bytes sealed(std::min(kSealedChunkSize, m_uFileSize - offset));
    if (m_file.ReadAt(offset, sealed.data(), sealed.size()) != 0)
    {
        return false;
    }
    std::optional<Container::Bytes> clear = m_cipher->Unseal(index, index + 1 == m_uChunkCount, sealed);
    if (!clear)
    {
        return false;
    }
    // Replaced only after the tag has passed, so a failed load leaves the kept chunk and its index
    // matching.
    m_vChunk = std::move(*clear);
    m_loadedChunk = index;
    return true;
}

} // namespace FRAMIX
