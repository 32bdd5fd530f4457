/*
 * Passes each block through three steps: a ticket from the intake, the parser that belongs to that
 * ticket, and a push under the same ticket. Parsing and pushing share one lock, so batches enter
 * the intake in the order they were parsed.
 */
#include "Decoder/Input/StreamInput.h"

#include "Container/Head.h"
#include "Decoder/Input/ContainerParser.h"
#include "Decoder/Input/PackParser.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace FRAMIX
{

CStreamInput::CStreamInput(std::shared_ptr<CPlayback> playback, Container::ByteView head, int64_t startMs)
    : m_pPlayback(std::move(playback)), m_vHead(head.begin(), head.end()), m_iStartMs(startMs)
{}

bool CStreamInput::Take(Container::ByteView block, bool awaitsRoom)
{
    // This may wait for room, so it comes before the parser lock.
    const std::optional<CIntake::Ticket> ticket = m_pPlayback->Intake().Admit(awaitsRoom);
    if (!ticket)
    {
        return false;
    }
    const CScopedLock lock(m_mtxParser);
    InputBatch batch{.bytes = block.size()};
    ParserFor(*ticket).Parse(block, batch);
    return m_pPlayback->Intake().Push(*ticket, std::move(batch));
}

bool CStreamInput::End()
{
    const std::optional<CIntake::Ticket> ticket = m_pPlayback->Intake().Admit(false);
    if (!ticket)
    {
        return false;
    }
    const CScopedLock lock(m_mtxParser);
    InputBatch batch{.endsStream = true};
    ParserFor(*ticket).Finish(batch);
    return m_pPlayback->Intake().Push(*ticket, std::move(batch));
}

CStreamParser& CStreamInput::ParserFor(CIntake::Ticket ticket)
{
    // The new ticket is stored in either case. The parser is tested too, because the first ticket
    // may equal the initial 0 when there is none yet.
    if (std::exchange(m_uTicket, ticket) == ticket && m_pParser)
    {
        return *m_pParser;
    }
    if (Container::ClassifyHead(m_vHead) == Container::HeadKind::Unknown)
    {
        m_pParser = std::make_unique<CContainerParser>(m_vHead, m_iStartMs);
    }
    else
    {
        m_pParser = std::make_unique<CPackParser>();
    }
    return *m_pParser;
}

} // namespace FRAMIX
