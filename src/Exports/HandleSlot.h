#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace QuorvidPluginManager
{

class CPlayerManager;

/// One place in the handle table. Calls enter and leave it without a lock, and its player goes only once it has been
/// closed and the last of them has left.
class CHandleSlot
{
public:
    CHandleSlot();
    ~CHandleSlot();

    /// The player, which stays alive until Leave; null when the slot is empty or closed.
    CPlayerManager* Enter();
    void Leave();

    /// Asks for the player's destruction; false if that had been asked already. Only between Enter and Leave.
    [[nodiscard]] bool Mark();
    bool IsMarked() const { return (m_uState & kMarked) != 0; }

    // For the table's create lock.
    bool IsFree() const { return m_uState == 0; }
    void Open(std::unique_ptr<CPlayerManager> player);

    // For the destroy thread.
    /// Lets no further call in. Answers the player if all calls have left, and else null.
    std::unique_ptr<CPlayerManager> TryClose();
    /// Takes back a player whose close did not end, for the next TryClose.
    void GiveBack(std::unique_ptr<CPlayerManager> player) { m_pPlayer = std::move(player); }
    void Free() { m_uState = 0; }

private:
    static constexpr uint32_t kOpen = 1U << 31;
    static constexpr uint32_t kMarked = 1U << 30;

    std::atomic<uint32_t> m_uState = 0; ///< The two flags, and below them the number of calls inside.
    std::unique_ptr<CPlayerManager> m_pPlayer;
};

/// Keeps a handle's player alive, or says why there is none.
class [[nodiscard]] CPlayerLease
{
public:
    explicit CPlayerLease(int failure) : m_iFailure(failure) {}
    explicit CPlayerLease(CHandleSlot& slot);
    ~CPlayerLease();
    CPlayerLease(const CPlayerLease&) = delete;
    CPlayerLease& operator=(const CPlayerLease&) = delete;

    explicit operator bool() const { return m_pPlayer != nullptr; }
    CPlayerManager& operator*() const { return *m_pPlayer; }
    CPlayerManager* operator->() const { return m_pPlayer; }
    /// The result code of a failed lookup.
    [[nodiscard]] int Failure() const { return m_iFailure; }

private:
    CHandleSlot* m_pSlot = nullptr;
    CPlayerManager* m_pPlayer = nullptr;
    int m_iFailure;
};

} // namespace QuorvidPluginManager
