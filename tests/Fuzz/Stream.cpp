// A source's bytes, through the stream reader, the analyser and the pool. The last byte says how they are cut and
// played.

#include "Fuzz.h"

#include "BufferPool/MemBufPool.h"
#include "Container/Head.h"
#include "Container/Watermark.h"
#include "Runtime/Event.h"
#include "quorvid/types.h"

#include <algorithm>

namespace
{

using Container::Bytes;
using Container::ByteView;

template <typename Take>
void InBlocks(ByteView stream, size_t blockSize, Take take)
{
    for (size_t at = 0; at < stream.size(); at += blockSize)
    {
        take(stream.subspan(at, std::min(blockSize, stream.size() - at)));
    }
}

Bytes JoinedPackets(ByteView stream, size_t blockSize)
{
    const Analysis::StreamPtr analyser(ZVXANA_CreateStreamEx(0, nullptr));
    Bytes joined;
    InBlocks(stream, blockSize, [&](ByteView block) {
        // A refused block yields no packet, which the loop below takes as it comes.
        static_cast<void>(ZVXANA_InputData(analyser.get(), block.data(), static_cast<uint32_t>(block.size())));
        for (ZVXANA_PACKET packet; ZVXANA_GetOnePacketEx(analyser.get(), &packet) == ZVXANA_OK;)
        {
            joined.insert(joined.end(), packet.pPacketBuffer, packet.pPacketBuffer + packet.dwPacketSize);
        }
    });
    return joined;
}

void PlayThroughPool(ByteView stream, size_t blockSize, bool reverse)
{
    XRT_Event ended;
    BufferPool::CMemBufPool pool;
    const auto onData = [&](int type, const uint8_t*, uint32_t, int) {
        if (type == QV_STREAM_PLAYBACK_FINISH)
        {
            ended.Set();
        }
    };
    Require(pool.Init(
                onData, [](float, int) {}, [](int64_t, int, bool) {}, ""),
            "the pool starts");
    pool.SetFluidControl(true);
    pool.SetOutput(reverse);

    const size_t headSize = std::min(stream.size(), Container::kHeadSize);
    // Any code is a fair answer to such a stream; what counts is that the pool survives it.
    static_cast<void>(pool.InputData(QV_STREAM_HEAD, stream.data(), static_cast<uint32_t>(headSize), reverse, 1));
    InBlocks(stream.subspan(headSize), blockSize, [&](ByteView block) {
        static_cast<void>(
            pool.InputData(QV_STREAM_DATA, block.data(), static_cast<uint32_t>(block.size()), reverse, 1));
    });
    if (pool.InputData(QV_STREAM_PLAYBACK_FINISH, nullptr, 0, reverse, 1) == 0)
    {
        Require(ended.Wait(std::chrono::minutes(1)), "the end mark comes out of the pool");
    }

    pool.SetStopStream();
    pool.ChangeMode(pool.GetTmStartTime() / 2 + pool.GetTmEndTimeEnd() / 2, !reverse, 2);
    pool.SetResetStream();
    pool.GetPartStream(pool.GetPlayEndtime(), [](ByteView) {});
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    const ByteView stream(data, size);
    const size_t blockSize = stream.back() / 2 + 1;
    Require(JoinedPackets(stream, blockSize) == JoinedPackets(stream, size), "the packets do not depend on the blocks");
    PlayThroughPool(stream, blockSize, stream.back() % 2 != 0);
    Container::ReadWatermark(stream);
    return 0;
}
