#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

/// Copies `size` bytes. False, with nothing copied, when they do not fit or a pointer is null.
[[nodiscard]] inline bool XRT_Memcpy_s(void* to, size_t capacity, const void* from, size_t size)
{
    if (size == 0)
    {
        return true;
    }
    if (!to || !from || size > capacity)
    {
        return false;
    }
    std::memmove(to, from, size);
    return true;
}

/// Copies as much of `text` as fits before a terminating zero, and fills the rest with zeros. False when it was cut.
[[nodiscard]] inline bool XRT_Strcpy_s(std::span<char> to, std::string_view text)
{
    if (to.empty())
    {
        return false;
    }
    const size_t size = std::min(text.size(), to.size() - 1);
    // The size is cut to fit.
    static_cast<void>(XRT_Memcpy_s(to.data(), to.size(), text.data(), size));
    std::ranges::fill(to.subspan(size), '\0');
    return size == text.size();
}
