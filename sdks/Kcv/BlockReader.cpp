#include "Kcv/BlockReader.h"

#include "Engine/CameraFolder.h"
#include "Runtime/Mutex.h"
#include "quorvid/sdk/kcv.h"

#include <algorithm>

namespace Kcv
{
namespace
{

using Engine::Error;
using Engine::EventKind;
using Engine::Status;

/// A read of a silent session fails after this long, so that its caller stays free to seek or stop.
constexpr std::chrono::milliseconds kReadTimeout(200);

} // namespace

Status CBlockReader::Read(std::span<uint8_t> buffer, uint32_t& length)
{
    if (buffer.size() < KCV_HEAD_SIZE)
    {
        return Error::BufferTooSmall;
    }

    const CScopedLock lock(m_mtxRead);
    if (m_uHandedOut == m_vPack.size())
    {
        Engine::Event event;
        if (const Status status = NextEvent(event); !status.Ok())
        {
            return status;
        }
        if (event.kind == EventKind::Head)
        {
            return Engine::CopyOut(event.bytes, buffer.data(), static_cast<uint32_t>(buffer.size()), &length);
        }
        m_vPack = event.kind == EventKind::End ? Container::Bytes() : std::move(event.bytes);
        m_uHandedOut = 0;
    }

    size_t size = std::min(buffer.size(), m_vPack.size() - m_uHandedOut);
    if (size == KCV_HEAD_SIZE)
    {
        --size;
    }
    std::copy_n(m_vPack.data() + m_uHandedOut, size, buffer.data());
    m_uHandedOut += size;
    length = static_cast<uint32_t>(size);
    return {};
}

Status CBlockReader::NextEvent(Engine::Event& event)
{
    while (std::optional<Engine::Event> next = m_session.Read(kReadTimeout))
    {
        switch (next->kind)
        {
        case EventKind::Head:
        case EventKind::Data:
        case EventKind::TestBlock:
        case EventKind::End:
            event = std::move(*next);
            return {};
        case EventKind::Broken:
            return next->failure;
        default:
            break;
        }
    }
    return Error::Timeout;
}

Status CBlockReader::Seek(const Engine::SeekRequest& request)
{
    const CScopedLock lock(m_mtxRead);
    const Status status = m_session.Seek(request);
    if (status.Ok())
    {
        m_uHandedOut = m_vPack.size();
    }
    return status;
}

} // namespace Kcv
