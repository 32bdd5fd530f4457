#pragma once

#include "InstantReplay/Types.h"

#include <memory>

namespace InstantReplay
{

/// The memory block: the newest bytes of a stream as they came, with no notion of frames or times. Its owner's lock
/// guards it.
class CMemPool
{
public:
    /// True also when it exists already, and then keeps its size. The memory is touched only as it fills.
    [[nodiscard]] bool Init(uint32_t size);
    void UnInit();
    bool IsInit() const { return m_pBuffer != nullptr; }

    /// False without a block, or without bytes.
    bool InputData(ByteView bytes);
    void ClearBuffer();

    /// How many bytes it holds.
    size_t Size() const { return m_bWrapped ? m_uBufferSize : m_uWritePos; }
    /// Hands `sink` the newest `length` bytes, or all that it holds if that is less. Answers 0 or the sink's code.
    [[nodiscard]] int GetData(size_t length, const ByteSink& sink) const;

private:
    std::unique_ptr<uint8_t[]> m_pBuffer;
    size_t m_uBufferSize = 0;
    size_t m_uWritePos = 0;
    bool m_bWrapped = false; ///< Older bytes lie from the write position to the end.
};

} // namespace InstantReplay
