#pragma once

#include "Container/Frame.h"

#include <array>
#include <utility>

/// The numbers of the MPEG-2 program stream, and of our packets in it, that the reader and the writer share.
namespace Container::ProgramStream
{

constexpr uint32_t kStartCodePrefix = 0x000001;
constexpr size_t kStartCodeSize = 4;

// The byte after the prefix.
constexpr uint8_t kPackHeader = 0xBA;
constexpr uint8_t kStreamMap = 0xBC;
constexpr uint8_t kPrivateStream = 0xBD;
constexpr uint8_t kAudioStream = 0xC0;
constexpr uint8_t kVideoStream = 0xE0;

constexpr size_t kPackHeaderSize = 14;  ///< Without its stuffing.
constexpr size_t kPacketHeaderSize = 6; ///< The start code and the length of the rest.
constexpr size_t kPesHeaderSize = 9;    ///< With the flags and the length of the optional fields.
constexpr size_t kMaxPacketLength = 0xFFFF;

// A private packet's payload is its type, its length in words, and its data.
constexpr size_t kPrivateHeaderSize = 4;
constexpr size_t kWordSize = 4;
constexpr uint16_t kFramePacket = 1;
constexpr uint16_t kWatermarkPacket = 7;
constexpr size_t kFramePacketSize = 16;

// The stream types of the stream map.
constexpr std::array<std::pair<VideoCodec, uint8_t>, 2> kVideoTypes = {
    {{VideoCodec::H264, 0x1B}, {VideoCodec::H265, 0x24}}};
constexpr std::array<std::pair<AudioCodec, uint8_t>, 3> kAudioTypes = {
    {{AudioCodec::Aac, 0x0F}, {AudioCodec::ALaw, 0x90}, {AudioCodec::MuLaw, 0x91}}};

} // namespace Container::ProgramStream
