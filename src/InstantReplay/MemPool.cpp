#include "InstantReplay/MemPool.h"

#include <algorithm>
#include <new>

namespace InstantReplay
{

bool CMemPool::Init(uint32_t size)
{
    if (!IsInit())
    {
        m_pBuffer.reset(new (std::nothrow) uint8_t[size]);
        m_uBufferSize = IsInit() ? size : 0;
    }
    return IsInit();
}

void CMemPool::UnInit()
{
    *this = {};
}

bool CMemPool::InputData(ByteView bytes)
{
    if (!IsInit() || bytes.empty())
    {
        return false;
    }
    const ByteView kept = bytes.last(std::min(bytes.size(), m_uBufferSize));
    const size_t beforeEnd = std::min(kept.size(), m_uBufferSize - m_uWritePos);
    std::ranges::copy(kept.first(beforeEnd), m_pBuffer.get() + m_uWritePos);
    m_uWritePos += beforeEnd;
    if (const ByteView rest = kept.subspan(beforeEnd); !rest.empty())
    {
        std::ranges::copy(rest, m_pBuffer.get());
        m_uWritePos = rest.size();
        m_bWrapped = true;
    }
    return true;
}

void CMemPool::ClearBuffer()
{
    m_uWritePos = 0;
    m_bWrapped = false;
}

int CMemPool::GetData(size_t length, const ByteSink& sink) const
{
    const ByteView ring(m_pBuffer.get(), m_uBufferSize);
    const size_t count = std::min(length, Size());
    const ByteView newer = ring.first(m_uWritePos).last(std::min(count, m_uWritePos));
    const ByteView older = ring.last(count - newer.size());
    for (const ByteView part : {older, newer})
    {
        if (const int result = part.empty() ? 0 : sink(part))
        {
            return result;
        }
    }
    return 0;
}

} // namespace InstantReplay
