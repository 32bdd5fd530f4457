/*
 * Encrypts and decrypts the chunks of a clip file with AES-256-GCM, and writes and reads the head
 * from which the key can be derived again. PBKDF2 stretches the key text into a clip key, and HKDF
 * draws the file's key from that; a version 1 file uses the stretched key itself. Create or Open
 * must succeed before Seal or Unseal is called, since they fill in the key and the head that both
 * rely on.
 */
#include "Decoder/File/ClipCipher.h"

#include "Container/ByteOrder.h"
#include "Decoder/Codes.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace FRAMIX
{
namespace
{

using Container::Bytes;
using Container::ByteView;

constexpr std::string_view kMagic = "QVSEALED";
/// Version 1 draws each file's key from the key text alone; version 2 from the clip's, which its files share.
constexpr uint32_t kFileVersion = 1;
constexpr uint32_t kClipVersion = 2;

// The head starts with 8 bytes of magic, a 4-byte version at 8, a 4-byte iteration count at 12 and
// a 16-byte salt at 16. What follows at 32 depends on the version.
constexpr size_t kVersionAt = 8;
constexpr size_t kIterationsAt = 12;
/// The file's salt in version 1, the clip's in version 2.
constexpr size_t kSaltAt = 16;
constexpr size_t kFileSaltAt = kSaltAt + CClipKey::kSaltSize;
constexpr size_t kFileSaltSize = 16;
/// The tag of an empty chunk, which tells a wrong key from a damaged clip, ends the head.
constexpr uint64_t kKeyCheckIndex = std::numeric_limits<uint64_t>::max();
// Version 1 has its key check at 32, which makes 32 + 16 = 48 bytes. Version 2 puts the file's
// salt there first, which makes 32 + 16 + 16 = 64. Open tells the versions apart by these sizes,
// so they must differ.
constexpr size_t kFileVersionHeaderSize = kFileSaltAt + CClipCipher::kTagSize;
constexpr size_t kClipVersionHeaderSize = kFileSaltAt + kFileSaltSize + CClipCipher::kTagSize;
static_assert(kClipVersionHeaderSize == CClipCipher::kMaxHeaderSize);

constexpr uint32_t kIterations = 600'000;
/// A file must not keep its reader busy for minutes.
constexpr uint32_t kMaxIterations = 5'000'000;
constexpr std::string_view kFileKeyInfo = "QVSEALED file key";

enum class Way
{
    Decrypt,
    Encrypt,
};

/// Writes as many bytes to `output` as `input` has. The tag covers `header` too; it is written in encrypting, and
/// checked in decrypting.
[[nodiscard]] bool RunGcm(Way way, ByteView key, ByteView header, uint64_t index, bool isLast, ByteView input,
                          uint8_t* output, uint8_t* tag)
{
    // Eight bytes of index and four of the last-chunk flag make the 12 bytes that GCM takes by
    // default. Chunk 2, if last, gets 2 and then 1. A chunk read under another index or flag
    // therefore fails its tag. GCM loses its protection when a nonce repeats under one key, so an
    // index must not be sealed twice with different contents.
    Bytes nonce;
    Container::AppendBigEndian(nonce, index, sizeof(index));
    Container::AppendBigEndian(nonce, isLast ? 1 : 0, sizeof(uint32_t));

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* const context = owner.get();
    const bool encrypts = way == Way::Encrypt;
    const auto passTag = [&](int command) {
        return EVP_CIPHER_CTX_ctrl(context, command, CClipCipher::kTagSize, tag) == 1;
    };
    int size = 0;
    // The order matters: key and nonce, then the header (a null output marks it as data that is
    // only authenticated), then the input. Decrypting needs the expected tag before the final
    // call, while encrypting has a tag only after it. Decrypted bytes reach the output before the
    // tag is checked, so a caller must drop them when this returns false.
    return context != nullptr &&
           EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(), encrypts ? 1 : 0) == 1 &&
           EVP_CipherUpdate(context, nullptr, &size, header.data(), static_cast<int>(header.size())) == 1 &&
           (input.empty() ||
            EVP_CipherUpdate(context, output, &size, input.data(), static_cast<int>(input.size())) == 1) &&
           (encrypts || passTag(EVP_CTRL_GCM_SET_TAG)) && EVP_CipherFinal_ex(context, output, &size) == 1 &&
           (!encrypts || passTag(EVP_CTRL_GCM_GET_TAG));
}

/// HKDF-SHA-256 of the clip's key with the file's salt.
[[nodiscard]] bool DrawKey(ByteView clipKey, ByteView salt, std::span<uint8_t> key)
{
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> owner(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                            &EVP_PKEY_CTX_free);
    EVP_PKEY_CTX* const context = owner.get();
    // Goes in as the room in the buffer and comes back as the length written.
    size_t size = key.size();
    const auto* const info = reinterpret_cast<const uint8_t*>(kFileKeyInfo.data());
    return context != nullptr && EVP_PKEY_derive_init(context) == 1 &&
           EVP_PKEY_CTX_set_hkdf_md(context, EVP_sha256()) == 1 &&
           EVP_PKEY_CTX_set1_hkdf_salt(context, salt.data(), static_cast<int>(salt.size())) == 1 &&
           EVP_PKEY_CTX_set1_hkdf_key(context, clipKey.data(), static_cast<int>(clipKey.size())) == 1 &&
           EVP_PKEY_CTX_add1_hkdf_info(context, info, static_cast<int>(kFileKeyInfo.size())) == 1 &&
           EVP_PKEY_derive(context, key.data(), &size) == 1 && size == key.size();
}

} // namespace

CClipKey::~CClipKey()
{
    // A plain fill of memory that is about to die may be optimised away; this call is not.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

int CClipKey::Create(const std::string& key)
{
    std::array<uint8_t, kSaltSize> salt{};
    return RAND_bytes(salt.data(), static_cast<int>(salt.size())) == 1 && Derive(key, salt, kIterations)
               ? 0
               : kErrorResource;
}

bool CClipKey::Derive(const std::string& key, ByteView salt, uint32_t iterations)
{
    // Takes just the first 16 bytes, so Open can pass the whole rest of the head. The view must
    // hold at least that many.
    std::ranges::copy(salt.first(kSaltSize), m_salt.begin());
    m_uIterations = iterations;
    return PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), m_salt.data(), kSaltSize,
                             static_cast<int>(iterations), EVP_sha256(), static_cast<int>(m_key.size()),
                             m_key.data()) == 1;
}

bool CClipCipher::IsEncrypted(ByteView firstBytes)
{
    return Container::StartsWith(firstBytes, kMagic);
}

size_t CClipCipher::HeaderSize(ByteView firstBytes)
{
    // Twelve bytes are needed, the magic and the version after it.
    if (!IsEncrypted(firstBytes) || firstBytes.size() < kIterationsAt)
    {
        return 0;
    }
    switch (Container::ReadBigEndian<uint32_t>(firstBytes, kVersionAt))
    {
    case kFileVersion:
        return kFileVersionHeaderSize;
    case kClipVersion:
        return kClipVersionHeaderSize;
    default:
        return 0;
    }
}

CClipCipher::~CClipCipher()
{
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

int CClipCipher::Create(const CClipKey& clipKey)
{
    m_vHeader.assign(kMagic.begin(), kMagic.end());
    Container::AppendBigEndian(m_vHeader, kClipVersion, sizeof(kClipVersion));
    Container::AppendBigEndian(m_vHeader, clipKey.Iterations(), sizeof(uint32_t));
    Container::AppendBytes(m_vHeader, clipKey.Salt());
    // Makes room for the file's salt. It has to be filled in before DeriveFileKey, which reads it
    // from the head.
    m_vHeader.resize(kFileSaltAt + kFileSaltSize);
    if (RAND_bytes(&m_vHeader[kFileSaltAt], kFileSaltSize) != 1 || !DeriveFileKey(clipKey))
    {
        return kErrorResource;
    }
    // Chunks count up from 0, so the highest index keeps this nonce apart from theirs.
    const std::optional<Bytes> keyCheck = Seal(kKeyCheckIndex, false, {});
    if (!keyCheck)
    {
        return kErrorResource;
    }
    Container::AppendBytes(m_vHeader, *keyCheck);
    return 0;
}

int CClipCipher::Open(ByteView header, const std::string& key)
{
    const size_t size = HeaderSize(header);
    const uint32_t iterations = size == 0 ? 0 : Container::ReadBigEndian<uint32_t>(header, kIterationsAt);
    if (size == 0 || header.size() != size || iterations > kMaxIterations)
    {
        return kErrorFileFormat;
    }
    m_vHeader.assign(header.begin(), header.end());
    CClipKey clipKey;
    if (key.empty() || !clipKey.Derive(key, header.subspan(kSaltAt), iterations))
    {
        return kErrorKey;
    }
    // Here the size stands for version 1, which has no second salt to draw a key with.
    if (size == kFileVersionHeaderSize)
    {
        std::ranges::copy(clipKey.Secret(), m_key.begin());
    }
    else if (!DeriveFileKey(clipKey))
    {
        return kErrorKey;
    }
    // The view holds just the 16-byte tag, so this decrypts nothing and only checks. A changed
    // salt or count in the head fails here too, with the same code as a wrong key.
    return Unseal(kKeyCheckIndex, false, header.subspan(size - kTagSize)) ? 0 : kErrorKey;
}

std::optional<Bytes> CClipCipher::Seal(uint64_t index, bool isLast, ByteView clear) const
{
    Bytes sealed(clear.size() + kTagSize);
    const bool done =
        RunGcm(Way::Encrypt, m_key, AssociatedData(), index, isLast, clear, sealed.data(), &sealed[clear.size()]);
    return done ? std::optional(std::move(sealed)) : std::nullopt;
}

std::optional<Bytes> CClipCipher::Unseal(uint64_t index, bool isLast, ByteView sealed) const
{
    if (sealed.size() < kTagSize)
    {
        return std::nullopt;
    }
    const size_t size = sealed.size() - kTagSize;
    // Copies the tag along with the data, because RunGcm takes it through a writable pointer. The
    // resize below cuts it off again.
    Bytes clear(sealed.begin(), sealed.end());
    const bool done =
        RunGcm(Way::Decrypt, m_key, AssociatedData(), index, isLast, sealed.first(size), clear.data(), &clear[size]);
    clear.resize(size);
    return done ? std::optional(std::move(clear)) : std::nullopt;
}

bool CClipCipher::DeriveFileKey(const CClipKey& clipKey)
{
    return DrawKey(clipKey.Secret(), ByteView(m_vHeader).subspan(kFileSaltAt, kFileSaltSize), m_key);
}

ByteView CClipCipher::AssociatedData() const
{
    // The length comes from the version field, not from how much of the head is there. In Create
    // the head is still 48 bytes when the key check is sealed and 64 afterwards, and both give the
    // same 64 - 16 = 48 bytes.
    return ByteView(m_vHeader).first(HeaderSize(m_vHeader) - kTagSize);
}

} // namespace FRAMIX
