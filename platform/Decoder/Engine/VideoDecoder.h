#pragma once

#include "Container/Media/FFmpeg.h"
#include "Decoder/Engine/Items.h"
#include "Decoder/Engine/PicturePool.h"

#include <functional>
#include <map>

namespace FRAMIX
{

/// Turns frames into pictures, which come out in the order of their times and may lag some frames behind. The codec and
/// the size may change at any key frame. Not thread-safe.
class CVideoDecoder
{
public:
    using Sink = std::function<void(DecodedPicture picture)>;

    enum class Use
    {
        Reference, ///< The frame gives no picture, and is decoded only if others need it.
        Picture,
        PictureUnlessB,
    };

    /// The count takes effect when the codec is next opened: after `Close`, or for another codec.
    void SetThreads(int count) { m_iThreads = count; }
    /// As set. A stream that the codec cannot take on frame threads is decoded on one whatever it says.
    int Threads() const { return m_iThreads; }

    void Decode(const CodedFramePtr& frame, Use use, const Sink& sink);
    /// Gives out the pictures that it holds. A key frame must follow.
    void Drain(const Sink& sink);
    /// Forgets them. A key frame must follow.
    void Discard();
    /// The same, and frees the threads and the picture buffers.
    void Close();
    /// Forgets what it holds, and opens the codec anew with so many threads at the next frame. The picture buffers
    /// stay, since touching new ones costs more than decoding into them. A key frame must follow.
    void Reopen(int threads);

    /// Whether a frame has proved damaged since the last call.
    bool TakeFailure();

private:
    [[nodiscard]] bool Open(Container::VideoCodec codec);
    void Send(const AVPacket* packet, const Sink& sink);
    void Emit(Container::AvPtr<AVFrame> decoded, const Sink& sink);

    CPicturePool m_pool;
    Container::AvPtr<AVCodecContext> m_pContext;
    Container::VideoCodec m_codec = Container::VideoCodec::None;
    int m_iThreads = 1;
    bool m_bNeedsOneThread = false; ///< The stream has shown that frame threads could crash on it.
    bool m_bFed = false;            ///< Since it was last empty.
    bool m_bFailed = false;

    /// Frames go in numbered, since a stream's times may repeat.
    int64_t m_iLastNumber = 0;
    std::map<int64_t, CodedFramePtr> m_mapAwaited;
};

} // namespace FRAMIX
