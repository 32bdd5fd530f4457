#include "Decoder/File/ClipCipher.h"

#include "Container/ByteOrder.h"
#include "Decoder/Codes.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace FRAMIX
{
namespace
{

using Container::Bytes;
using Container::ByteView;

constexpr std::string_view kMagic = "QVSEALED";
constexpr uint32_t kVersion = 1;

constexpr size_t kVersionAt = 8;
constexpr size_t kIterationsAt = 12;
constexpr size_t kSaltAt = 16;
constexpr size_t kSaltSize = 16;
/// The tag of an empty chunk, which tells a wrong key from a damaged clip.
constexpr size_t kKeyCheckAt = kSaltAt + kSaltSize;
constexpr uint64_t kKeyCheckIndex = std::numeric_limits<uint64_t>::max();
static_assert(kKeyCheckAt + CClipCipher::kTagSize == CClipCipher::kHeaderSize);

constexpr uint32_t kIterations = 600'000;
/// A file must not keep its reader busy for minutes.
constexpr uint32_t kMaxIterations = 5'000'000;

enum class Way
{
    Decrypt,
    Encrypt,
};

/// Writes as many bytes to `output` as `input` has. `tag` is written in encrypting, and checked in decrypting.
[[nodiscard]] bool RunGcm(Way way, ByteView key, ByteView header, uint64_t index, bool isLast, ByteView input,
                          uint8_t* output, uint8_t* tag)
{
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
    return context != nullptr &&
           EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(), encrypts ? 1 : 0) == 1 &&
           EVP_CipherUpdate(context, nullptr, &size, header.data(), kKeyCheckAt) == 1 &&
           (input.empty() ||
            EVP_CipherUpdate(context, output, &size, input.data(), static_cast<int>(input.size())) == 1) &&
           (encrypts || passTag(EVP_CTRL_GCM_SET_TAG)) && EVP_CipherFinal_ex(context, output, &size) == 1 &&
           (!encrypts || passTag(EVP_CTRL_GCM_GET_TAG));
}

} // namespace

bool CClipCipher::IsEncrypted(ByteView firstBytes)
{
    return Container::StartsWith(firstBytes, kMagic);
}

CClipCipher::~CClipCipher()
{
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

int CClipCipher::Create(const std::string& key)
{
    m_vHeader.assign(kMagic.begin(), kMagic.end());
    Container::AppendBigEndian(m_vHeader, kVersion, sizeof(kVersion));
    Container::AppendBigEndian(m_vHeader, kIterations, sizeof(kIterations));
    m_vHeader.resize(kKeyCheckAt);
    if (RAND_bytes(&m_vHeader[kSaltAt], kSaltSize) != 1 || !DeriveKey(key))
    {
        return kErrorResource;
    }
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
    if (header.size() != kHeaderSize || Container::ReadBigEndian<uint32_t>(header, kVersionAt) != kVersion ||
        Container::ReadBigEndian<uint32_t>(header, kIterationsAt) > kMaxIterations)
    {
        return kErrorFileFormat;
    }
    m_vHeader.assign(header.begin(), header.end());
    const bool fits = !key.empty() && DeriveKey(key) && Unseal(kKeyCheckIndex, false, header.subspan(kKeyCheckAt));
    return fits ? 0 : kErrorKey;
}

std::optional<Bytes> CClipCipher::Seal(uint64_t index, bool isLast, ByteView clear) const
{
    Bytes sealed(clear.size() + kTagSize);
    const bool done =
        RunGcm(Way::Encrypt, m_key, m_vHeader, index, isLast, clear, sealed.data(), &sealed[clear.size()]);
    return done ? std::optional(std::move(sealed)) : std::nullopt;
}

std::optional<Bytes> CClipCipher::Unseal(uint64_t index, bool isLast, ByteView sealed) const
{
    if (sealed.size() < kTagSize)
    {
        return std::nullopt;
    }
    const size_t size = sealed.size() - kTagSize;
    Bytes clear(sealed.begin(), sealed.end());
    const bool done =
        RunGcm(Way::Decrypt, m_key, m_vHeader, index, isLast, sealed.first(size), clear.data(), &clear[size]);
    clear.resize(size);
    return done ? std::optional(std::move(clear)) : std::nullopt;
}

bool CClipCipher::DeriveKey(const std::string& key)
{
    const auto iterations = static_cast<int>(Container::ReadBigEndian<uint32_t>(m_vHeader, kIterationsAt));
    return PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), &m_vHeader[kSaltAt], kSaltSize, iterations,
                             EVP_sha256(), static_cast<int>(m_key.size()), m_key.data()) == 1;
}

} // namespace FRAMIX
