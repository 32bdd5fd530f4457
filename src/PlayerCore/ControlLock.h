#pragma once

#include "Common/CallScope.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace QuorvidPluginManager
{

/// Lets a player's starts, seeks, turns and stops, and its flow-control orders, run one at a time.
class CControlLock
{
public:
    bool IsHeldByThisThread() const { return m_owner == std::this_thread::get_id(); }

private:
    friend class CControlScope;

    std::mutex m_mtxControl;
    std::atomic<std::thread::id> m_owner;
};

/// Holds the control lock; one operation may call another. Inside a CCallbackScope of the same lock it takes nothing
/// and is false, since the lock's holder may be waiting for that very callback. The operation then answers
/// "not supported" and changes nothing.
class [[nodiscard]] CControlScope
{
public:
    explicit CControlScope(CControlLock& lock);
    ~CControlScope();
    CControlScope(const CControlScope&) = delete;
    CControlScope& operator=(const CControlScope&) = delete;

    explicit operator bool() const { return m_bGranted; }

private:
    const bool m_bGranted;
    CControlLock* m_pTaken = nullptr; ///< Null when refused, or when an outer scope holds the lock.
};

/// Marks this thread as being inside a callback that a control operation may wait for: one of the player's source,
/// or one made under the data lock, the feed lock or the control lock itself.
class [[nodiscard]] CCallbackScope : CCallScope
{
public:
    explicit CCallbackScope(const CControlLock& lock) : CCallScope(&lock) {}

    static bool IsInside(const CControlLock& lock) { return CCallScope::IsInside(&lock); }
};

} // namespace QuorvidPluginManager
