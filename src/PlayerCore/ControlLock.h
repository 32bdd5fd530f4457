#pragma once

#include "Common/CallbackLock.h"

#include <atomic>
#include <thread>
#include <vector>

namespace QuorvidPluginManager
{

/// Lets a player's starts, seeks, turns and stops, and its flow-control orders, run one at a time. Whether a thread may
/// wait for it is judged by CWaitPermit, so it is a CFlagLock.
class QV_CAPABILITY("control lock") CControlLock
{
public:
    bool IsHeldByThisThread() const { return m_owner == std::this_thread::get_id(); }

private:
    friend class CControlScope;

    CFlagLock m_lock{ELockRank::Control};
    std::atomic<std::thread::id> m_owner; ///< Read by any thread, to learn whether it is the holder.
};

/// Marks this thread as being inside a callback that a control operation may wait for: one of the player's source,
/// or one made under the data lock, the feed lock or the control lock itself.
class [[nodiscard]] CCallbackScope
{
public:
    explicit CCallbackScope(const CControlLock& lock);
    ~CCallbackScope();
    CCallbackScope(const CCallbackScope&) = delete;
    CCallbackScope& operator=(const CCallbackScope&) = delete;

    static bool IsInside(const CControlLock& lock);

private:
    friend class CWaitPermit;

    const CControlLock& m_lock;
    const CCallbackScope* const m_pOuter;
};

/// Lets this thread wait for a player: for its control lock, or for its callbacks. It is false where that wait would
/// never end: inside a CCallbackScope of that player, or of one that the player's own callbacks are waiting for.
class [[nodiscard]] CWaitPermit
{
public:
    explicit CWaitPermit(const CControlLock& lock);
    /// Lets this thread wait for the calls of a callback that other threads are making, each inside a
    /// CCallScope(callback). Those of this thread are not waited for. It is false where one of the others waits for
    /// this thread, or for a player whose callback this thread is inside.
    static CWaitPermit ForCallsElsewhere(const void* callback);
    ~CWaitPermit();
    CWaitPermit(const CWaitPermit&) = delete;
    CWaitPermit& operator=(const CWaitPermit&) = delete;

    explicit operator bool() const { return m_bGranted; }

private:
    /// Whether this thread's own calls of what it waits for make the wait one for itself.
    enum class EOwnCalls : bool
    {
        WaitedFor,
        Passed
    };

    CWaitPermit(const void* waitsFor, EOwnCalls ownCalls);

    /// What this thread is inside: the players of its CCallbackScopes, and the owners of its CCallScopes.
    static std::vector<const void*> InsideHere();

    bool m_bGranted = true;
    bool m_bOnRecord = false; ///< Only a wait inside a callback can be part of a circle.
};

/// Holds the control lock; one operation may call another. Without a CWaitPermit it takes nothing and is false, since
/// the lock's holder may be waiting for this very thread. The operation then answers "not supported" and changes
/// nothing. The analysis takes the lock as held only where the scope has been asked and answered true, so every
/// operation branches on it before it touches what the lock guards.
class QV_SCOPED_CAPABILITY [[nodiscard]] CControlScope
{
public:
    explicit CControlScope(CControlLock& lock) QV_EXCLUDES(lock);
    ~CControlScope() QV_RELEASE();
    CControlScope(const CControlScope&) = delete;
    CControlScope& operator=(const CControlScope&) = delete;

    explicit operator bool() const QV_TRY_ACQUIRE(true) { return static_cast<bool>(m_permit); }

private:
    const CWaitPermit m_permit;
    CControlLock* m_pTaken = nullptr; ///< Null when refused, or when an outer scope holds the lock.
};

} // namespace QuorvidPluginManager
