#pragma once

#include <cstdarg>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace Base
{

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* format, va_list arguments);

/// A host's text, which may be null.
inline const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}

/// A text that ends at its terminator or after `size` bytes, whichever comes first. Null is empty.
inline std::string BoundedText(const char* text, size_t size)
{
    return text ? std::string(text, strnlen(text, size)) : std::string();
}

/// Whether a host's text, given with its length, has that length and ends there. Reads no further than the byte after
/// it, which must be the terminator.
inline bool HasLength(const char* text, int length)
{
    return text != nullptr && length >= 0 &&
           strnlen(text, static_cast<size_t>(length) + 1) == static_cast<size_t>(length);
}

/// The text of a fixed array, which may be full.
template <size_t Size>
std::string BoundedText(const char (&text)[Size])
{
    return BoundedText(text, Size);
}

/// The standard alphabet, with padding and without line breaks.
std::string base64_encode(std::string_view bytes);
/// False, with `out` unchanged, when `in` is not Base64. White space is skipped, and the padding may be missing.
bool Base64Decode(std::string& out, std::string_view in);

namespace StringUtil
{

/// The decimal number that a text begins with, after blanks and a sign; 0 when it has none or is out of range.
int LeadingInt(std::string_view text);

/// `text` in another encoding, by iconv's names. Nothing when it is not valid in the one, or cannot be said in the
/// other.
std::optional<std::string> Convert(std::string_view text, const char* from, const char* to);

/// The local code page is UTF-8, so this only replaces each byte that is not valid there by U+FFFD.
std::string Local2UTF8(std::string_view text);

size_t CountCharacters(std::string_view utf8);

} // namespace StringUtil
} // namespace Base
