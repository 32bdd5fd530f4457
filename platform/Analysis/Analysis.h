#pragma once

#include <cstdint>
#include <memory>

/// The stream analyser cuts a stream into timed packets. A packet is one whole pack, the original bytes, so packets
/// joined end to end are a stream again. A handle serves one thread at a time; every call refuses a null one.
namespace Analysis
{
class CStream;
}

using ZVXANA_HANDLE = Analysis::CStream*;

// The types of packet.
constexpr uint32_t ZVXANA_PACKET_KEY = 1;
constexpr uint32_t ZVXANA_PACKET_PREDICTED = 3;
constexpr uint32_t ZVXANA_PACKET_AUDIO = 10;

/// In `dwFlag`: a deep predicted frame. The stream format has none, so it is never set.
constexpr uint32_t ZVXANA_FLAG_DEEP_FRAME = 1;

/// As the length of a null block: no more data follows.
constexpr uint32_t ZVXANA_FLUSH = 0xFFFFFFFF;

// The errors.
constexpr uint32_t ZVXANA_OK = 0;
constexpr uint32_t ZVXANA_ERROR_HANDLE = 1;
constexpr uint32_t ZVXANA_ERROR_MEMORY = 2;
constexpr uint32_t ZVXANA_ERROR_PARAMETER = 3;
constexpr uint32_t ZVXANA_ERROR_OVERFLOW = 4; ///< More is held than the analyser, or the caller's buffer, has room for.
constexpr uint32_t ZVXANA_ERROR_NEED_DATA = 11;

struct ZVXANA_PACKET
{
    // The camera's wall clock: the frame's time plus the camera's zone. With B-frames it does not rise from packet to
    // packet, so take a GOP's times with Container::TimeSpan.
    uint32_t dwYear = 0;
    uint32_t dwMonth = 0;
    uint32_t dwDay = 0;
    uint32_t dwHour = 0;
    uint32_t dwMinute = 0;
    uint32_t dwSecond = 0;
    uint32_t dwMillisecond = 0;

    int64_t tUtcTime = 0;     ///< The frame's time in ms since 1970 UTC, as the decoder gives it.
    uint32_t dwTimeStamp = 0; ///< The low 32 bits of that.
    uint32_t dwFlag = 0;
    uint32_t nPacketType = 0;
    uint32_t dwPacketSize = 0;
    const uint8_t* pPacketBuffer = nullptr; ///< Holds until the handle's next input, clear or end.
};

/// Null only when memory is short. The buffer grows as needed and the stream describes itself, so any size and any
/// head will do, also 0 and null.
ZVXANA_HANDLE ZVXANA_CreateStreamEx(uint32_t bufferSize, const void* head);
void ZVXANA_Destroy(ZVXANA_HANDLE handle);

/// 1 when the block is accepted, else 0. A packet is ready with its last byte, so a flush brings out no more.
[[nodiscard]] int ZVXANA_InputData(ZVXANA_HANDLE handle, const void* data, uint32_t length);

/// 0 with the next packet, else an error.
[[nodiscard]] int ZVXANA_GetOnePacketEx(ZVXANA_HANDLE handle, ZVXANA_PACKET* packet);

/// Copies the bytes that are in no packet yet, and keeps them. `length` gives the room, and takes the count. 0 or an
/// error.
[[nodiscard]] int ZVXANA_GetRemainData(ZVXANA_HANDLE handle, void* buffer, uint32_t* length);

/// Drops all that is held. 0 or an error.
[[nodiscard]] int ZVXANA_ClearBuffer(ZVXANA_HANDLE handle);

/// Why the handle's last failed call failed.
uint32_t ZVXANA_GetLastErrorH(ZVXANA_HANDLE handle);

namespace Analysis
{

struct StreamDeleter
{
    void operator()(ZVXANA_HANDLE handle) const { ZVXANA_Destroy(handle); }
};

/// Owns a handle.
using StreamPtr = std::unique_ptr<CStream, StreamDeleter>;

} // namespace Analysis
