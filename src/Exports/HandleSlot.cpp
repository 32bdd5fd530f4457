#include "Exports/HandleSlot.h"

#include "PlayerCore/PlayerManager.h"

namespace QuorvidPluginManager
{

CHandleSlot::CHandleSlot() = default;
CHandleSlot::~CHandleSlot() = default;

CPlayerManager* CHandleSlot::Enter()
{
    uint32_t state = m_uState;
    while ((state & kOpen) != 0)
    {
        if (m_uState.compare_exchange_weak(state, state + 1))
        {
            return m_pPlayer.get();
        }
    }
    return nullptr;
}

void CHandleSlot::Leave()
{
    --m_uState;
}

bool CHandleSlot::Mark()
{
    return (m_uState.fetch_or(kMarked) & kMarked) == 0;
}

void CHandleSlot::Open(std::unique_ptr<CPlayerManager> player)
{
    m_pPlayer = std::move(player);
    m_uState = kOpen;
}

std::unique_ptr<CPlayerManager> CHandleSlot::TryClose()
{
    const uint32_t calls = m_uState.fetch_and(~kOpen) & ~(kOpen | kMarked);
    return calls == 0 ? std::move(m_pPlayer) : nullptr;
}

CPlayerLease::CPlayerLease(CHandleSlot& slot)
    : m_pSlot(&slot), m_pPlayer(slot.Enter()), m_iFailure(QV_ERR_INVALID_HANDLE)
{}

CPlayerLease::~CPlayerLease()
{
    if (m_pPlayer != nullptr)
    {
        m_pSlot->Leave();
    }
}

} // namespace QuorvidPluginManager
