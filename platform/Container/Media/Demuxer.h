#pragma once

#include "Container/Head.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Container
{

/// Where a demuxer takes its bytes from.
struct ByteSource
{
    /// Fills the front of the buffer, and may block until there is something. 0 is the end.
    std::function<size_t(std::span<uint8_t> buffer)> read;

    /// Optional: moves to an offset below or at `size`.
    std::function<bool(int64_t offset)> seek;
    int64_t size = 0;
};

struct NetworkOptions
{
    /// Asked again and again while the demuxer waits, also as it closes. True makes it give up.
    std::function<bool()> interrupted;

    /// RTP goes over TCP where the server allows it, else over UDP from these local ports; 0 for any.
    uint16_t minUdpPort = 0;
    uint16_t maxUdpPort = 0;
};

/// Why a demuxer could not be opened, or has no more frames.
enum class DemuxStatus
{
    Ok,
    End,
    NotFound,
    Unauthorized,
    Unreachable, ///< Refused, broken or interrupted.
    NoVideo,     ///< No container, or one without H.264 or H.265.
};

/// Takes the frames out of any container that FFmpeg reads, and hands them out as the stream format carries them. It
/// never re-encodes, so audio that the format cannot carry is left out. Not thread-safe.
class CDemuxer
{
public:
    CDemuxer();
    ~CDemuxer();

    // One of these, once.

    /// `path` is a local file, never a URL, and no playlist in it is followed.
    [[nodiscard]] DemuxStatus OpenFile(const std::string& path);
    [[nodiscard]] DemuxStatus OpenSource(ByteSource source);

    /// Network protocols only.
    [[nodiscard]] DemuxStatus OpenUrl(const std::string& url, NetworkOptions options);

    /// The next frame in decoding order, from the first key frame on. Its time counts from the first picture.
    std::optional<Frame> Read();

    /// Why Read answered nothing.
    [[nodiscard]] DemuxStatus Status() const;

    /// Read goes on with a key frame at or before `timeMs`. False for a container that cannot seek.
    [[nodiscard]] bool Seek(int64_t timeMs);

    /// The head that describes the frames.
    Head GetHead() const;

    /// The system format of the container itself; 0 for one that a head has no code for.
    uint16_t SystemFormat() const;

    /// What the container says, if it does.
    std::optional<int64_t> DurationMs() const;
    std::optional<int64_t> CreationTimeMs() const;

    /// How long one picture lasts.
    int64_t FrameIntervalMs() const;

private:
    class CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};

} // namespace Container
