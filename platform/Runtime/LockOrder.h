#pragma once

#include "Runtime/LockRank.h"

#include <cstddef>

/// Checks, in the builds that set QV_CHECK_LOCK_ORDER (the sanitizer presets), that each thread takes its locks in the
/// order of LockRank.h. A lock taken out of order ends the process at once, naming both locks, whether or not the
/// circle that it could close ever happens; so does a lock that a thread claims to hold and does not. With
/// QV_LOCK_ORDER_LOG set to a file, it writes each pair of ranks that it sees taken one under the other to that file
/// instead, once, and goes on: that is how the table is checked against what the tests do.
namespace LockOrder
{

#ifdef QV_CHECK_LOCK_ORDER
inline constexpr bool kChecked = true;
#else
inline constexpr bool kChecked = false;
#endif

/// Before a wait for `lock`.
void Taking(ELockRank rank, const void* lock);
/// After a try that got `lock`, which waited for nothing.
void Taken(ELockRank rank, const void* lock);
void Released(const void* lock);
/// Whether this thread has taken `lock` and not yet given it back.
bool IsHeld(const void* lock);
/// Ends the process, naming the lock, unless this thread holds `lock`.
void CheckHeld(ELockRank rank, const void* lock);

} // namespace LockOrder

/// Starts the order anew on this thread while it lives, for a call of the host: the host may call any export from
/// there, and between players it is the host that sets the order (docs/tour.md).
class [[nodiscard]] CLockOrderBarrier
{
public:
    CLockOrderBarrier();
    ~CLockOrderBarrier();
    CLockOrderBarrier(const CLockOrderBarrier&) = delete;
    CLockOrderBarrier& operator=(const CLockOrderBarrier&) = delete;

private:
    std::size_t m_outerBase = 0;
};
