/*
 * Reads and writes integers byte by byte in a stated order, so that neither the machine's own
 * order nor alignment matters, and appends or compares runs of bytes.
 */
#pragma once

#include "Container/Frame.h"

#include <string_view>

/// Numbers in and out of bytes. The callers see to it that the bytes are there.
namespace Container
{

template <typename T>
T ReadBigEndian(ByteView bytes, size_t offset)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        // Bytes 01 02 give 0x01 and then 0x0102.
        value = value << 8 | bytes[offset + i];
    }
    return static_cast<T>(value);
}

template <typename T>
T ReadLittleEndian(ByteView bytes, size_t offset)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        // Widened before the shift, since a byte would otherwise become an int, which is too
        // narrow for the upper bytes of a 64-bit value.
        value |= uint64_t{bytes[offset + i]} << (8 * i);
    }
    return static_cast<T>(value);
}

template <typename T>
void WriteLittleEndian(std::span<uint8_t> bytes, size_t offset, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        // The cast also lets `T` be an enum. A 16-bit 0x0102 is stored as 02 01.
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
}

/// Appends the low `size` bytes of `value`.
inline void AppendBigEndian(Bytes& bytes, uint64_t value, size_t size)
{
    while (size-- > 0)
    {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * size)));
    }
}

inline void AppendBytes(Bytes& bytes, ByteView more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline bool StartsWith(ByteView bytes, std::string_view tag)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).starts_with(tag);
}

} // namespace Container
