#pragma once

#include "Common/Guarded.h"
#include "Common/RealStreamObserver.h"
#include "Common/StreamDataCallback.h"
#include "Support/Files.h"
#include "Support/FrameLabel.h"
#include "Support/Wait.h"
#include "quorvid/types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace Test
{

/// Stands in for the player, and keeps all that a source hands it.
class COwner final : public PreviewLogical::CRealStreamObserver, public PlaybackLogical::CStreamDataCallback
{
public:
    struct Block
    {
        int type;
        Bytes bytes;
        bool reverse;
        int streamId;
    };

    std::vector<Block> Blocks() const { return m_blocks.Load(); }
    /// The code of each start's result, and of each message that reports a failure.
    std::vector<int> Codes() const { return m_codes.Load(); }
    void Forget() { m_blocks.Store({}); }

    [[nodiscard]] bool WaitForCodes(size_t count) const
    {
        return WaitUntil([&] { return Codes().size() >= count; });
    }

    [[nodiscard]] bool WaitForBlocks(int type, long count = 1) const
    {
        return WaitUntil([&] { return std::ranges::count(Blocks(), type, &Block::type) >= count; });
    }

    /// The next data block stays in its delivery until Release, as in a decoder that takes no more.
    void HoldNextData() { m_eHold = Hold::Asked; }
    [[nodiscard]] bool WaitUntilHolding() const
    {
        return WaitUntil([&] { return m_eHold == Hold::Holding; });
    }
    void Release() { m_eHold = Hold::None; }

    /// The frames in the blocks, as the stock `ffmpeg` decodes them.
    std::vector<int> Frames() const
    {
        Bytes stream;
        for (const Block& block : Blocks())
        {
            stream.insert(stream.end(), block.bytes.begin(), block.bytes.end());
        }
        return DecodeBytes(stream).numbers;
    }

private:
    using Kind = PlaybackLogical::TakeStreamSourceKind;

    void OnStreamData(const uint8_t* data, uint32_t length, int dataType) override
    {
        StreamData({}, dataType, data, length, false, 0);
    }

    void OnStreamMsg(const RealStreamMsg& message) override
    {
        if (message.iMsgType != RealStreamMsgType::Stopped)
        {
            AddCode(message.iMsgType == RealStreamMsgType::SourceCode ? message.stError.first : message.stError.second);
        }
    }

    void StreamData(Kind, int dataType, const uint8_t* data, uint32_t length, bool reverse, int streamId) override
    {
        m_blocks.Update([&](auto& blocks) { blocks.push_back({dataType, {data, data + length}, reverse, streamId}); });
        Hold asked = Hold::Asked;
        if (dataType == QV_STREAM_DATA && m_eHold.compare_exchange_strong(asked, Hold::Holding))
        {
            EXPECT_TRUE(WaitUntil([&] { return m_eHold == Hold::None; }));
        }
    }

    int PictureData(Kind kind, int dataType, const uint8_t* data, uint32_t length) override
    {
        StreamData(kind, dataType, data, length, false, 0);
        return 0;
    }

    void StreamMsg(PlaybackLogical::StreamMsgKind kind, int code, const void* param1, const void*, const void*,
                   const void*, int) override
    {
        if (kind != PlaybackLogical::StreamMsgKind::Kls && param1 != nullptr)
        {
            AddCode(code);
        }
    }

    void StreamStatus(PlaybackLogical::SourceStatus, int errorCode, int) override { AddCode(errorCode); }

    void AddCode(int code)
    {
        m_codes.Update([&](auto& codes) { codes.push_back(code); });
    }

    enum class Hold
    {
        None,
        Asked,
        Holding,
    };

    Guarded<std::vector<Block>> m_blocks;
    Guarded<std::vector<int>> m_codes;
    std::atomic<Hold> m_eHold = Hold::None;
};

} // namespace Test
