#include "Analysis/Analysis.h"

#include "Container/PackReader.h"

#include <chrono>
#include <new>

namespace Analysis
{

class CStream
{
public:
    Container::CPackReader& Reader() { return m_reader; }
    uint32_t LastError() const { return m_uLastError; }

    /// Notes the error, and answers it.
    int Fail(uint32_t error)
    {
        m_uLastError = error;
        return static_cast<int>(error);
    }

private:
    Container::CPackReader m_reader;
    uint32_t m_uLastError = ZVXANA_OK;
};

namespace
{

ZVXANA_PACKET ToPacket(const Container::Pack& pack)
{
    using namespace std::chrono;
    const sys_time<milliseconds> wallClock{milliseconds(pack.timeMs) + minutes(pack.zoneMinutes)};
    const sys_days midnight = floor<days>(wallClock);
    const year_month_day date{midnight};
    const hh_mm_ss time{wallClock - midnight};
    return {
        .dwYear = static_cast<uint32_t>(static_cast<int>(date.year())),
        .dwMonth = static_cast<unsigned>(date.month()),
        .dwDay = static_cast<unsigned>(date.day()),
        .dwHour = static_cast<uint32_t>(time.hours().count()),
        .dwMinute = static_cast<uint32_t>(time.minutes().count()),
        .dwSecond = static_cast<uint32_t>(time.seconds().count()),
        .dwMillisecond = static_cast<uint32_t>(time.subseconds().count()),
        .tUtcTime = pack.timeMs,
        .dwTimeStamp = static_cast<uint32_t>(pack.timeMs),
        .nPacketType = static_cast<uint32_t>(pack.kind),
        .dwPacketSize = static_cast<uint32_t>(pack.bytes.size()),
        .pPacketBuffer = pack.bytes.data(),
    };
}

uint32_t Input(Container::CPackReader& reader, const void* data, uint32_t length)
{
    if (data == nullptr || length == ZVXANA_FLUSH)
    {
        return data == nullptr && length == ZVXANA_FLUSH ? ZVXANA_OK : ZVXANA_ERROR_PARAMETER;
    }
    if (reader.Pending().size() > Container::kMaxPackSize)
    {
        return ZVXANA_ERROR_OVERFLOW; // The caller does not take its packets.
    }
    try
    {
        reader.Append({static_cast<const uint8_t*>(data), length});
        return ZVXANA_OK;
    }
    catch (const std::bad_alloc&)
    {
        return ZVXANA_ERROR_MEMORY;
    }
}

} // namespace
} // namespace Analysis

ZVXANA_HANDLE ZVXANA_CreateStreamEx(uint32_t /*bufferSize*/, const void* /*head*/)
{
    return new (std::nothrow) Analysis::CStream;
}

void ZVXANA_Destroy(ZVXANA_HANDLE handle)
{
    delete handle;
}

int ZVXANA_InputData(ZVXANA_HANDLE handle, const void* data, uint32_t length)
{
    if (handle == nullptr)
    {
        return 0;
    }
    if (const uint32_t error = Analysis::Input(handle->Reader(), data, length); error != ZVXANA_OK)
    {
        handle->Fail(error);
        return 0;
    }
    return 1;
}

int ZVXANA_GetOnePacketEx(ZVXANA_HANDLE handle, ZVXANA_PACKET* packet)
{
    if (handle == nullptr)
    {
        return ZVXANA_ERROR_HANDLE;
    }
    if (packet == nullptr)
    {
        return handle->Fail(ZVXANA_ERROR_PARAMETER);
    }
    while (const auto pack = handle->Reader().Next())
    {
        if (!pack->isFlush)
        {
            *packet = Analysis::ToPacket(*pack);
            return ZVXANA_OK;
        }
    }
    return handle->Fail(ZVXANA_ERROR_NEED_DATA);
}

int ZVXANA_GetRemainData(ZVXANA_HANDLE handle, void* buffer, uint32_t* length)
{
    if (handle == nullptr)
    {
        return ZVXANA_ERROR_HANDLE;
    }
    if (buffer == nullptr || length == nullptr)
    {
        return handle->Fail(ZVXANA_ERROR_PARAMETER);
    }
    const Container::ByteView pending = handle->Reader().Pending();
    if (pending.size() > *length)
    {
        return handle->Fail(ZVXANA_ERROR_OVERFLOW);
    }
    std::ranges::copy(pending, static_cast<uint8_t*>(buffer));
    *length = static_cast<uint32_t>(pending.size());
    return ZVXANA_OK;
}

int ZVXANA_ClearBuffer(ZVXANA_HANDLE handle)
{
    if (handle == nullptr)
    {
        return ZVXANA_ERROR_HANDLE;
    }
    handle->Reader().Clear();
    return ZVXANA_OK;
}

uint32_t ZVXANA_GetLastErrorH(ZVXANA_HANDLE handle)
{
    return handle != nullptr ? handle->LastError() : ZVXANA_ERROR_HANDLE;
}
