#pragma once

#include "Common/Modes.h"
#include "Common/Records.h"

#include <string>
#include <string_view>

namespace QuorvidPluginManager
{

/// Where a start that keeps the buffers looks for the part of its range that has come already.
enum class Continuation
{
    None,
    FromPool,
    FromPoolOrDecoder, ///< Without the pool, a range that the decoder has played past is not taken again.
};

/// What every start of a recording says, whatever its source. Such a start reads:
///
///     take the control lock; check the request; RefuseReverse; InitEnvDLL
///     if (!PrepareRecorded(start)) return QV_OK;
///     SavePlayParam, if the host is asking
///     fill the source's record, beginning with FillSourceParam, and hand it to the facade
struct RecordedStart
{
    const char* name = "";      ///< For the log.
    bool bExternal = true;      ///< The host is asking. Otherwise the player takes its own stream again.
    StreamOperateParam operate; ///< Of a re-take, with its stream ID.
    int streamMode = QV_MODE_DEVICE;
    DecodeStreamMode decoderMode = DecodeStreamMode::Device;

    std::string url;       ///< Or the recording's identifier. A "seekTime=" in it says where play begins.
    std::string beginTime; ///< PrepareRecorded takes out of these two what the pool holds already.
    std::string endTime;
    QVTime stBeginTime{};
    QVTime stEndTime{};
    bool reverse = false;

    QVWindow window = 0;
    bool clearDecoderBuffer = true; ///< Otherwise the new stream follows what is buffered.
    Continuation continuation = Continuation::FromPool;
    bool smallEagleEye = false;
    std::string secretKey;
    bool decode = true;
    bool streamOnly = false; ///< The stream only goes to the host, whose speed calls then go to the source.

    // Set by PrepareRecorded.
    int streamId = 0;
    int taskSpeed = 1;
};

/// A stretch of a recording in milliseconds. For a KLS server, one that is played backward has its later time first.
struct TimeRange
{
    int64_t begin = 0;
    int64_t end = 0;
};

constexpr bool IsKlsMode(int streamMode)
{
    return streamMode == QV_MODE_KLS || streamMode == QV_MODE_KLS_MARKED || streamMode == QV_MODE_KLS_SESSION ||
           streamMode == QV_MODE_KLS_SESSION_MARKED;
}

/// Whether the source seeks and turns within its session, also when the playback is not optimised.
constexpr bool IsSessionMode(int streamMode)
{
    return streamMode == QV_MODE_KLS_SESSION || streamMode == QV_MODE_KLS_SESSION_MARKED;
}

/// Whether the source sends a whole file from its first byte, whatever times it is given.
constexpr bool IsDownloadMode(int streamMode)
{
    return streamMode == QV_MODE_HTTP || streamMode == QV_MODE_DEVICE_URL;
}

/// The transport that cannot play backward.
constexpr int kRvqTransport = 8;

/// A saved URL or identifier, with its terminator, fits this many bytes.
constexpr int kUrlCapacity = 1024;

/// `request` has a stream mode that PlayBackEx serves.
RecordedStart DescribeStart(const char* name, const QVBackStreamParam& request);

/// The text of the time at which play begins: backward, that is the later of the two.
std::string& OpeningTime(RecordedStart& start);

/// The text after "seekTime="; empty when the URL has none.
std::string SeekTimeOf(std::string_view url);
std::string WithSeekTime(std::string url, std::string_view time);

/// kRvqTransport if the URL names it, else 0.
int TransportOf(std::string_view url);

} // namespace QuorvidPluginManager
