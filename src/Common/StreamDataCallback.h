#pragma once

#include <cstdint>

namespace PlaybackLogical
{

/// The source that a block or a picture comes from. The gateway counts as KLS.
enum class TakeStreamSourceKind : int
{
    DeviceSdk = 0,
    Kls = 1,
    Cloud = 3,
    Kwomo = 4,
    Rivlet = 5,
    Http = 6,
    Mqc = 7,
    DeviceUrl = 8,
    Dahua = 9,
};

/// Says how a message's code and parameters are to be read.
enum class StreamMsgKind : int
{
    DeviceSdk = 0,
    Kls = 1,
    Gateway = 2,
    KlsError = 3, ///< The code is an error, also where a notice of KLS has the same number.
    KwomoError = 4,
    Rivlet = 5,
    KwomoNotice = 10,
};

enum class SourceStatus : int
{
    Started = 1,
    Failed = 2,
    Stopped = 3,
    ConvertFailed = 4, ///< A start that asked the device to convert the stream has failed.
};

/// How a recorded source reaches its player, on the source's or its SDK's threads. What a call is given is valid only
/// during it. Blocks come one at a time, as do messages and statuses, and pictures.
class CStreamDataCallback
{
public:
    /// A head, a block of data or a mark.
    virtual void StreamData(TakeStreamSourceKind kind, int dataType, const std::uint8_t* data, std::uint32_t length,
                            bool reverse, int streamId) = 0;
    /// The parameters point to ints or texts, as the kind and the code say; any may be null.
    virtual void StreamMsg(StreamMsgKind kind, int code, const void* param1, const void* param2, const void* param3,
                           const void* param4, int streamId) = 0;
    [[nodiscard]] virtual int PictureData(TakeStreamSourceKind kind, int dataType, const std::uint8_t* data,
                                          std::uint32_t length) = 0;
    virtual void StreamStatus(SourceStatus status, int errorCode, int streamId) = 0;

protected:
    ~CStreamDataCallback() = default;
};

} // namespace PlaybackLogical
