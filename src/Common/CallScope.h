#pragma once

#include "Runtime/LockOrder.h"

#include <vector>

/// Marks the present thread, while the scope lives, as being inside a callback that belongs to `owner`. Whoever would
/// wait for the owner's callbacks asks first, so that it never waits for its own thread.
class [[nodiscard]] CCallScope
{
public:
    explicit CCallScope(const void* owner);
    ~CCallScope();
    CCallScope(const CCallScope&) = delete;
    CCallScope& operator=(const CCallScope&) = delete;

    static bool IsInside(const void* owner) { return Depth(owner) > 0; }
    /// How many scopes of `owner` are open on this thread.
    static int Depth(const void* owner);
    /// The owners of the scopes open on this thread, the innermost first.
    static std::vector<const void*> Owners();

private:
    const void* const m_pOwner;
    const CCallScope* const m_pOuter;
};

/// Marks the present thread, while the scope lives, as running a callback of the host, which may call any export.
/// Whatever would wait for the callbacks to end refuses there, since one of them is this thread's own. The lock order
/// starts anew there: the host sets the order between players.
class [[nodiscard]] CHostCallScope
{
public:
    CHostCallScope();

    static bool IsInside();

private:
    const CCallScope m_scope;
    const CLockOrderBarrier m_lockOrder;
};
