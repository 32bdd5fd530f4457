#pragma once

#include "Decoder/Engine/Playback.h"
#include "Decoder/Input/StreamParser.h"
#include "Runtime/Mutex.h"

#include <memory>

namespace FRAMIX
{

/// Feeds the bytes of one started stream to its playback. The head says how they are read. Thread-safe.
class CStreamInput
{
public:
    /// An ordinary container's first picture gets `startMs`.
    CStreamInput(std::shared_ptr<CPlayback> playback, Container::ByteView head, int64_t startMs);

    // These answer false for what has been discarded.
    [[nodiscard]] bool Feed(Container::ByteView block) { return Take(block, true); }
    /// Discards the block where `Feed` would wait for room.
    [[nodiscard]] bool Offer(Container::ByteView block)
    {
        return m_pPlayback->Intake().HasRoom() && Take(block, false);
    }
    [[nodiscard]] bool End();

private:
    [[nodiscard]] bool Take(Container::ByteView block, bool awaitsRoom);
    /// After a hole in the input it is a new one.
    CStreamParser& ParserFor(CIntake::Ticket ticket) QV_REQUIRES(m_mtxParser);

    const std::shared_ptr<CPlayback> m_pPlayback;
    const Container::Bytes m_vHead;
    const int64_t m_iStartMs;

    CMutex m_mtxParser{ELockRank::StreamParser}; ///< Guards the next two. Never held while input is blocked.
    std::unique_ptr<CStreamParser> m_pParser QV_GUARDED_BY(m_mtxParser);
    CIntake::Ticket m_uTicket QV_GUARDED_BY(m_mtxParser) = 0;
};

} // namespace FRAMIX
