#pragma once

#include "Analysis/Analysis.h"
#include "InstantReplay/Types.h"

#include <optional>

namespace InstantReplay
{

/// One whole frame as it came. The bytes hold until its reader's next input.
struct Packet
{
    ByteView bytes;
    int64_t timeMs = 0; ///< Since 1970 UTC, as the decoder counts, whatever the camera's zone.
    uint32_t timeStamp = 0;
    bool isKey = false;
    bool isVideo = false;
    bool isDeep = false;
};

/// A stream analyser, which cuts blocks into packets. An `int` result is QV_OK or a result code.
class CPacketReader
{
public:
    /// The analyser's buffer. A stream in which so many bytes make no packet is of a format that it does not know.
    static constexpr uint32_t kAnalysisSize = 0x200000;

    /// Expects a new stream. False when there is no analyser to be had.
    [[nodiscard]] bool Open(const uint8_t* mediaHead);
    void Close() { m_pAnalyzeHandle.reset(); }
    bool IsOpen() const { return m_pAnalyzeHandle != nullptr; }

    [[nodiscard]] int InputData(ByteView block);
    std::optional<Packet> Next();

    /// Hands `sink` the bytes that are in no packet yet, and keeps them.
    [[nodiscard]] int GetRemainData(const ByteSink& sink) const;

private:
    [[nodiscard]] int LastError() const;

    Analysis::StreamPtr m_pAnalyzeHandle;
};

} // namespace InstantReplay
