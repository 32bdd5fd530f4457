#pragma once

#include "Container/Frame.h"

#include <array>
#include <optional>

namespace Container
{

constexpr size_t kHeadSize = 40;
using HeadBytes = std::array<uint8_t, kHeadSize>;

/// The system formats that a head can name.
constexpr uint16_t kSystemProgramStream = 2;
constexpr uint16_t kSystemTransportStream = 3;

/// What a "ZQRB" head says. Some sources make their head up, so readers trust the stream instead.
struct Head
{
    uint16_t systemFormat = kSystemProgramStream;
    Codecs codecs;
    uint8_t audioChannels = 0;
    uint8_t audioBits = 0;
    uint32_t audioSampleRate = 0;
};

enum class HeadKind
{
    Empty,   ///< No bytes, or zeros only.
    Own,     ///< "ZQRB"
    Gateway, ///< "ZJOV"
    Dahua,   ///< Four bytes 0x04.
    Unknown, ///< No head at all: the first bytes of an ordinary container. After any other kind come packs.
};

HeadKind ClassifyHead(ByteView head);

HeadBytes WriteHead(const Head& head);

/// Nothing unless `bytes` begin with a whole "ZQRB" head.
std::optional<Head> ReadHead(ByteView bytes);

} // namespace Container
