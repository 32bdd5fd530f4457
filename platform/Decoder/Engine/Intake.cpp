/*
 * Lets blocks of input into the pipeline in two steps, so that they can be parsed without the lock
 * in between. Admit waits for room and hands out a ticket; Push accepts the batch only if that
 * ticket still holds, then spreads its contents over the video and sound queues. Byte offsets
 * count all input accepted so far, which ties the played position to the received one. All state
 * is shared under the pipeline's lock.
 */
#include "Decoder/Engine/Intake.h"
#include "Decoder/Probe.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{
namespace
{

/// A live stream that lags by more goes on with the key frame that has just come.
constexpr int64_t kMaxLiveBacklogMs = 3000;
/// One that piles up more does not wait for a key frame to drop it.
constexpr size_t kMaxLiveBacklogBytes = 32 << 20;

void ProbeVideoFrames(const InputBatch& batch)
{
    if (!IsProbed())
    {
        return;
    }
    for (const auto& item : batch.items)
    {
        if (const auto* frame = std::get_if<CodedFrame>(&item); frame != nullptr && frame->IsVideo())
        {
            Probe(kQuorvidFrameIn, frame->timeMs);
        }
    }
}

} // namespace

bool CIntake::HasRoom() const
{
    const CScopedLock lock(m_pipeline.mutex);
    // Room is judged without the size of the coming block, so the queue may overshoot its
    // capacity.
    return m_pipeline.input.Bytes() < m_pipeline.setup.inputCapacity;
}

std::optional<CIntake::Ticket> CIntake::Admit(bool awaitsRoom)
{
    CUniqueLock lock(m_pipeline.mutex);
    // True only if play has run dry: a picture has been played, nothing is queued or being
    // decoded, nothing holds play, and the input has not ended.
    m_pipeline.reports.NoteInput(!m_pipeline.IsAtWork() && !m_pipeline.hold.IsHeld() && !m_pipeline.inputHasEnded &&
                                 m_pipeline.lastPlayedMs);

    const Ticket ticket = m_uTicket;
    // Comparing counters catches a release or a clear that comes and goes before this thread
    // wakes.
    const uint64_t releases = m_uReleases;
    const auto mayGo = [&]() QV_REQUIRES(m_pipeline.mutex) {
        const bool isReleased = IsDiscarding() || m_uTicket != ticket || m_uReleases != releases;
        return isReleased || !awaitsRoom || m_pipeline.IsLive() ||
               m_pipeline.input.Bytes() < m_pipeline.setup.inputCapacity;
    };
    m_pipeline.inputMayGo.wait(lock, mayGo);

    if (IsDiscarding())
    {
        // The discarded block leaves a hole. Raising the ticket voids older ones and also makes
        // the comparison below answer nothing to this caller.
        ++m_uTicket;
        m_pipeline.input.AwaitKeyFrame();
    }
    return m_uTicket == ticket ? std::optional(ticket) : std::nullopt;
}

bool CIntake::Push(Ticket ticket, InputBatch batch)
{
    ProbeVideoFrames(batch);
    CUniqueLock lock(m_pipeline.mutex);
    if (ticket != m_uTicket || m_pipeline.isStopping)
    {
        return false;
    }
    for (auto& item : batch.items)
    {
        std::visit([this](auto& content) QV_REQUIRES(m_pipeline.mutex) { Take(std::move(content)); }, item);
    }
    m_format.system = batch.items.empty() ? m_format.system : batch.systemFormat;
    // Raised only after the items are taken, as their offsets build on the total before this
    // block, and before the end mark, which stands behind the whole block.
    m_uReceivedBytes += batch.bytes;
    if (batch.endsStream)
    {
        m_pipeline.input.Push(EndMark{m_iStreamId, m_uReceivedBytes});
        m_pipeline.inputHasEnded = true;
        ++m_pipeline.pendingEndMarks;
        m_pipeline.endMarkOffset = m_uReceivedBytes;
    }
    m_pipeline.RaiseQualityReportIfDue();

    const bool hasWork = !m_pipeline.input.IsEmpty();
    lock.unlock();
    if (hasWork)
    {
        m_pipeline.decoderMayGo.notify_one();
    }
    return true;
}

void CIntake::Take(CodedFrame frame)
{
    // From block to stream offset: with 1000 bytes received before, a frame ending at byte 200 of
    // its block gets 1200.
    frame.endOffset += m_uReceivedBytes;
    if (frame.IsVideo())
    {
        // Must precede the push, or the key frame that allows the drop would be dropped with the
        // rest.
        DropLiveBacklog(frame);
        m_format.video = frame.IsKey() ? frame.codecs.video : m_format.video;
        m_pipeline.reports.NoteVideoFrame(frame.IsKey());
        m_pipeline.inputHasEnded = false;
        m_pipeline.input.Push(std::make_shared<const CodedFrame>(std::move(frame)));
    }
    else if (m_pipeline.direction == Direction::Forward)
    {
        m_pipeline.sound.Push(std::make_shared<const CodedFrame>(std::move(frame)));
        if (m_pipeline.IsLive())
        {
            m_pipeline.wakeup.Ring();
        }
    }
}

void CIntake::Take(FlushMark mark)
{
    m_pipeline.input.Push(mark);
}

void CIntake::Take(InputBatch::Damage /*damage*/)
{
    m_pipeline.reports.NoteDamagedInput();
    m_pipeline.input.AwaitKeyFrame();
}

void CIntake::DropLiveBacklog(const CodedFrame& frame)
{
    CInputQueue& input = m_pipeline.input;
    // With queued frames from 1000 to 4500 ms, the backlog is 3500 ms and a key frame clears it.
    // Over the byte limit any video frame does, and a delta frame is then refused too, until a key
    // frame comes.
    if (m_pipeline.IsLive() &&
        (input.Bytes() > kMaxLiveBacklogBytes || (frame.IsKey() && input.BacklogMs() > kMaxLiveBacklogMs)))
    {
        m_pipeline.reports.NoteDroppedFrames(input.DropFrames());
    }
}

void CIntake::SetValve(Valve valve, bool isClosed)
{
    const CScopedLock lock(m_pipeline.mutex);
    (valve == Valve::Refusal ? m_bRefused : m_bThrowing) = isClosed;
    if (isClosed)
    {
        ++m_uReleases; // The valve may be open again before the blocked call looks at it.
    }
    else if (valve == Valve::ThrowFlag && m_pipeline.staleUntil)
    {
        // The group's command has left this member's data as it was.
        m_pipeline.staleUntil.reset();
        m_pipeline.owed.firstPicture = false;
    }
    m_pipeline.WakeAll();
}

void CIntake::Release()
{
    const CScopedLock lock(m_pipeline.mutex);
    ++m_uReleases;
    m_pipeline.inputMayGo.notify_all();
}

void CIntake::SetStreamId(int streamId)
{
    const CScopedLock lock(m_pipeline.mutex);
    m_iStreamId = streamId;
}

uint64_t CIntake::UnplayedBytes() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return UnplayedBytesNow();
}

uint64_t CIntake::UnplayedBytesNow() const
{
    return m_uReceivedBytes - m_pipeline.playedBytes;
}

StreamFormat CIntake::Format() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return m_format;
}

void CIntake::Reset()
{
    // A block admitted before the reset is refused by Push. The received total is kept and the
    // played one raised to it, so unplayed bytes become 0 while offsets keep growing.
    ++m_uTicket;
    m_pipeline.playedBytes = m_uReceivedBytes;
}

} // namespace FRAMIX
