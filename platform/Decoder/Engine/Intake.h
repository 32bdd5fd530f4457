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
    bool Push(Ticket ticket, InputBatch batch);

    void SetValve(Valve valve, bool isClosed);
    /// A block that waits is let in although there is no room.
    void Release();
    /// Names the stream that the coming end mark ends.
    void SetStreamId(int streamId);
    uint64_t UnplayedBytes() const;
    StreamFormat Format() const;

    /// Voids the tickets and counts all input as played. Needs the pipeline's lock.
    void Reset();

private:
    // These need the pipeline's lock.
    bool IsDiscarding() const { return m_bRefused || m_bThrowing || m_pipeline.isStopping; }
    void Take(CodedFrame frame);
    void Take(FlushMark mark);
    void Take(InputBatch::Damage damage);
    void DropLiveBacklog(const CodedFrame& frame);

    Pipeline& m_pipeline; ///< Its lock guards all members.
    Ticket m_uTicket = 0;
    uint64_t m_uReleases = 0;
    uint64_t m_uReceivedBytes = 0;
    bool m_bRefused = false;
    bool m_bThrowing = false;
    int m_iStreamId = 0;
    StreamFormat m_format;
};

} // namespace FRAMIX
