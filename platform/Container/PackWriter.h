#pragma once

#include "Container/Frame.h"

#include <array>

namespace Container
{

/// Stands outside any pack, and makes the decoder show all that it holds.
inline constexpr std::array<uint8_t, 24> kFlushPacket = {0x00, 0x00, 0x01, 0xBD, 0x00, 0x12, 0x8C, 0x80,
                                                         0x07, 0x21, 0x00, 0x01, 0x00, 0x01, 0xFF, 0xF8,
                                                         0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};

/// The longest OSD buffer that fits a private packet.
constexpr size_t kMaxWatermarkSize = 65520;

struct PackOptions
{
    size_t maxPesPayload = 65000; ///< A longer frame is spread over several PES packets.
    ByteView watermark;           ///< An OSD buffer of at most kMaxWatermarkSize bytes. Audio packs go without.
};

/// The frame as one pack.
Bytes WritePack(const FrameInfo& frame, ByteView payload, const PackOptions& options = {});

inline Bytes WritePack(const Frame& frame, const PackOptions& options = {})
{
    return WritePack(frame, frame.data, options);
}

} // namespace Container
