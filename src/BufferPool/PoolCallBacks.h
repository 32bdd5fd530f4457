#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace BufferPool
{

/// The length that the blocks without data carry.
constexpr uint32_t kNoDataLength = 0xFFFFFFFF;

/// The type of the block that says that the output, after a move, has sent all that it holds, and that no more of the
/// GOP that it sent last is to come.
constexpr int kRanDryBlock = 0;

/// Every block that leaves the pool; `type` is a QV_STREAM_ value. A head comes on the thread that gave it, all else
/// on the output thread. No lock of the pool is held, and the call may block: that is what paces the output.
using MemBufDataCallBack = std::function<void(int type, const uint8_t* data, uint32_t length, int streamId)>;

/// What is buffered ahead of the output, with 100 MiB as 1. The level 0 says nothing. It is called under the pool lock.
using MemBufLevelCallBack = std::function<void(float level, int streamId)>;

/// The times of a stream's first two key frames; the second comes with the gap to the first. `deep` tells that the
/// stream has deep predicted frames. It is called under the pool lock.
using MemBufTimeCallBack = std::function<void(int64_t timeMs, int gapSeconds, bool deep)>;

/// The bytes for a clip. It is called under a lock of the pool, and must not call the pool.
using MemBufPartCallBack = std::function<void(std::span<const uint8_t> bytes)>;

} // namespace BufferPool
