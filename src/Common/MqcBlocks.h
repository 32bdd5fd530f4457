#pragma once

// What the blocks of the MQC client mean, for the live and the recorded source.

#include "quorvid/types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

/// Where a head that is made from a media description gets the description's tag.
enum class MqcTagPlace
{
    Live,     ///< Its first byte, at offset 26.
    Recorded, ///< All four, at offset 24.
};

using MqcHead = std::array<uint8_t, QV_STREAM_HEAD_SIZE>;

/// Whether a block of this type is stream data.
bool IsMqcStreamData(int type);

/// The stream head that a block stands for, if its type describes the stream. What a short block lacks counts as zero.
std::optional<MqcHead> ReadMqcHead(int type, std::span<const uint8_t> block, MqcTagPlace place);
