#include "Base/StringUtil.h"
#include "Runtime/Mutex.h"

#include <iconv.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>

namespace Base
{
namespace
{

constexpr size_t kBase64Letters = 4;
constexpr size_t kBase64Bytes = 3;

const unsigned char* AsBytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* AsWritableBytes(std::string& text)
{
    return reinterpret_cast<unsigned char*>(text.data());
}

/// One converter for each pair of encodings, for the life of the process. Closing the last converter of a pair
/// unloads its module, which would race another thread's loading of one inside the dynamic loader.
class CConverters
{
public:
    /// Runs `convert` on the pair's converter, in its initial state, under the lock; false if iconv knows no such pair.
    template <class Convert>
    bool With(const char* from, const char* to, Convert convert)
    {
        const CScopedLock lock(m_mtxConverters);
        auto [entry, added] = m_converters.try_emplace(std::string(from) + '\n' + to, kNone);
        if (added)
        {
            entry->second = iconv_open(to, from);
        }
        if (entry->second == kNone)
        {
            return false;
        }
        iconv(entry->second, nullptr, nullptr, nullptr, nullptr);
        convert(entry->second);
        return true;
    }

private:
    inline static const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

    CMutex m_mtxConverters{ELockRank::CodePages}; ///< Guards each converter's state too.
    std::map<std::string, iconv_t> m_converters QV_GUARDED_BY(m_mtxConverters);
};

CConverters& Converters()
{
    static auto* const converters = new CConverters; // Never closed: see CConverters.
    return *converters;
}

/// Appends what can be converted to `out`, and gives the rest: empty, unless a character stood in the way.
std::string_view ConvertWhileValid(std::string_view text, const char* from, const char* to, std::string& out)
{
    constexpr size_t kMostBytesForOne = 4;
    std::string buffer((text.size() + 1) * kMostBytesForOne, '\0');
    char* input = const_cast<char*>(text.data());
    char* output = buffer.data();
    size_t inputLeft = text.size();
    size_t outputLeft = buffer.size();
    const auto convert = [&](iconv_t converter) { iconv(converter, &input, &inputLeft, &output, &outputLeft); };
    if (!Converters().With(from, to, convert))
    {
        return text;
    }
    out.append(buffer.data(), output);
    return text.substr(text.size() - inputLeft);
}

} // namespace

std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatList(const char* format, va_list arguments)
{
    va_list again;
    va_copy(again, arguments);
    std::string text(static_cast<size_t>(std::max(std::vsnprintf(nullptr, 0, format, again), 0)), '\0');
    va_end(again);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string base64_encode(std::string_view bytes)
{
    std::string text((bytes.size() + kBase64Bytes - 1) / kBase64Bytes * kBase64Letters, '\0');
    EVP_EncodeBlock(AsWritableBytes(text), AsBytes(bytes), static_cast<int>(bytes.size()));
    return text;
}

bool Base64Decode(std::string& out, std::string_view in)
{
    std::string letters(in);
    std::erase_if(letters, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    letters.erase(letters.find_last_not_of('=') + 1);
    if (letters.find('=') != letters.npos || letters.size() % kBase64Letters == 1)
    {
        return false;
    }
    const size_t size = letters.size() * kBase64Bytes / kBase64Letters;
    letters.append((kBase64Letters - letters.size() % kBase64Letters) % kBase64Letters, '=');

    std::string bytes(letters.size(), '\0');
    if (EVP_DecodeBlock(AsWritableBytes(bytes), AsBytes(letters), static_cast<int>(letters.size())) < 0)
    {
        return false;
    }
    out = bytes.substr(0, size);
    return true;
}

namespace StringUtil
{

int LeadingInt(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    text.remove_prefix(text.starts_with('+') ? 1 : 0);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<std::string> Convert(std::string_view text, const char* from, const char* to)
{
    std::string result;
    return ConvertWhileValid(text, from, to, result).empty() ? std::optional(std::move(result)) : std::nullopt;
}

std::string Local2UTF8(std::string_view text)
{
    std::string result;
    while (!(text = ConvertWhileValid(text, "UTF-8", "UTF-8", result)).empty())
    {
        result += "\uFFFD";
        text.remove_prefix(1);
    }
    return result;
}

size_t CountCharacters(std::string_view utf8)
{
    const auto beginsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    return static_cast<size_t>(std::ranges::count_if(utf8, beginsCharacter));
}

} // namespace StringUtil
} // namespace Base
