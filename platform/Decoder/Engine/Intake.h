#pragma once

#include "Decoder/Engine/Pipeline.h"

#include <optional>
#include <vector>

namespace FRAMIX
{

/// What one block of input has yielded. The offsets in it count from the block's first byte.
struct InputBatch
{
    /// Frames have been lost at this place.
    struct Damage
    {};

    std::vector<std::variant<CodedFrame, FlushMark, Damage>> items;
    uint64_t bytes = 0;
    bool endsStream = false;
    uint16_t systemFormat = 0; ///< The code that a head would give the container.
};

/// What the latest video frame was, and what it came in.
struct StreamFormat
{
    Container::VideoCodec video = Container::VideoCodec::None;
    uint16_t system = 0;
};

/// The way into a pipeline: it holds recorded input back, keeps live input from piling up, and discards on request.
/// Thread-safe.
class CIntake
{
public:
    /// Names a stretch of input without a hole. A clear or a discarded block ends it.
    using Ticket = uint64_t;

    /// Input is discarded while either is closed.
    enum class Valve
    {
        Refusal,
        ThrowFlag,
    };

    explicit CIntake(Pipeline& pipeline) : m_pipeline(pipeline) {}

    bool HasRoom() const;
    /// Waits, if asked to, until there is room for a block. Nothing if the block is to be discarded.
    std::optional<Ticket> Admit(bool awaitsRoom);
    /// Never waits. False if a clear or a stop has made the ticket void.
    [[nodiscard]] bool Push(Ticket ticket, InputBatch batch);

    void SetValve(Valve valve, bool isClosed);
    /// A block that waits is let in although there is no room.
    void Release();
    /// Names the stream that the coming end mark ends.
    void SetStreamId(int streamId);
    uint64_t UnplayedBytes() const;
    uint64_t UnplayedBytesNow() const QV_REQUIRES(m_pipeline.mutex);
    StreamFormat Format() const;

    /// The pipeline's lock, which a caller that holds it under another name can assert.
    CMutex& Lock() const QV_RETURN_CAPABILITY(m_pipeline.mutex) { return m_pipeline.mutex; }
    /// Voids the tickets and counts all input as played.
    void Reset() QV_REQUIRES(m_pipeline.mutex);

private:
    bool IsDiscarding() const QV_REQUIRES(m_pipeline.mutex)
    {
        return m_bRefused || m_bThrowing || m_pipeline.isStopping;
    }
    void Take(CodedFrame frame) QV_REQUIRES(m_pipeline.mutex);
    void Take(FlushMark mark) QV_REQUIRES(m_pipeline.mutex);
    void Take(InputBatch::Damage damage) QV_REQUIRES(m_pipeline.mutex);
    void DropLiveBacklog(const CodedFrame& frame) QV_REQUIRES(m_pipeline.mutex);

    Pipeline& m_pipeline; ///< Its lock guards all members.
    Ticket m_uTicket QV_GUARDED_BY(m_pipeline.mutex) = 0;
    uint64_t m_uReleases QV_GUARDED_BY(m_pipeline.mutex) = 0;
    uint64_t m_uReceivedBytes QV_GUARDED_BY(m_pipeline.mutex) = 0;
    bool m_bRefused QV_GUARDED_BY(m_pipeline.mutex) = false;
    bool m_bThrowing QV_GUARDED_BY(m_pipeline.mutex) = false;
    int m_iStreamId QV_GUARDED_BY(m_pipeline.mutex) = 0;
    StreamFormat m_format QV_GUARDED_BY(m_pipeline.mutex);
};

} // namespace FRAMIX
