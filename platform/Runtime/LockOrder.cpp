#include "Runtime/LockOrder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace
{

constexpr std::size_t kMostHeld = 64; ///< Locks held at once by one thread, through every callback of the host.

constexpr std::array kRankNames = {
#define QV_LOCK_RANK_NAME(name) #name,
    QV_LOCK_RANKS(QV_LOCK_RANK_NAME)
#undef QV_LOCK_RANK_NAME
};

struct Held
{
    ELockRank rank;
    const void* lock;
};

/// What this thread holds, the oldest first. Trivially destructible, so that it outlives the thread's other state.
struct ThreadLocks
{
    std::array<Held, kMostHeld> held;
    std::size_t count = 0;
    std::size_t base = 0; ///< The locks below were taken before the innermost barrier.
};

thread_local ThreadLocks t_locks;

[[noreturn]] void Fail(const char* what, ELockRank rank)
{
    std::fprintf(stderr, "Lock order: %s %s\n", what, LockRankName(rank));
    std::abort();
}

/// The pairs already written to QV_LOCK_ORDER_LOG. Its own mutex is outside the order.
class CPairLog
{
public:
    static CPairLog* Open()
    {
        static const char* const path = std::getenv("QV_LOCK_ORDER_LOG");
        static CPairLog* const log = path != nullptr ? new CPairLog(path) : nullptr; // Kept for the threads at exit.
        return log;
    }

    void Write(ELockRank held, ELockRank taken)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_written.emplace(held, taken).second)
        {
            if (std::FILE* file = std::fopen(m_path, "a"))
            {
                std::fprintf(file, "%s %s\n", LockRankName(held), LockRankName(taken));
                std::fclose(file);
            }
        }
    }

private:
    explicit CPairLog(const char* path) : m_path(path) {}

    const char* const m_path;
    std::mutex m_mutex;
    std::set<std::pair<ELockRank, ELockRank>> m_written;
};

void Push(ELockRank rank, const void* lock)
{
    if (t_locks.count == kMostHeld)
    {
        Fail("too many locks held at once, taking", rank);
    }
    t_locks.held[t_locks.count++] = {rank, lock};
}

} // namespace

const char* LockRankName(ELockRank rank)
{
    return kRankNames.at(static_cast<std::size_t>(rank));
}

namespace LockOrder
{

void Taking(ELockRank rank, const void* lock)
{
    CPairLog* const log = CPairLog::Open();
    for (std::size_t i = t_locks.base; i < t_locks.count; ++i)
    {
        const Held& held = t_locks.held[i];
        if (log != nullptr)
        {
            log->Write(held.rank, rank);
        }
        else if (held.rank >= rank)
        {
            std::fprintf(stderr, "Lock order: %s is held while\n", LockRankName(held.rank));
            Fail("this thread takes", rank);
        }
    }
    Push(rank, lock);
}

void Taken(ELockRank rank, const void* lock)
{
    Push(rank, lock);
}

void Released(const void* lock)
{
    // Mostly the newest; a lock given back by another thread than took it is not on this one's list.
    for (std::size_t i = t_locks.count; i-- > 0;)
    {
        if (t_locks.held[i].lock == lock)
        {
            for (std::size_t j = i + 1; j < t_locks.count; ++j)
            {
                t_locks.held[j - 1] = t_locks.held[j];
            }
            --t_locks.count;
            if (i < t_locks.base)
            {
                --t_locks.base;
            }
            return;
        }
    }
}

bool IsHeld(const void* lock)
{
    const auto first = t_locks.held.begin();
    return std::any_of(first, first + static_cast<std::ptrdiff_t>(t_locks.count),
                       [lock](const Held& held) { return held.lock == lock; });
}

void CheckHeld(ELockRank rank, const void* lock)
{
    if (!IsHeld(lock))
    {
        Fail("this thread does not hold", rank);
    }
}

} // namespace LockOrder

CLockOrderBarrier::CLockOrderBarrier() : m_outerBase(std::exchange(t_locks.base, t_locks.count)) {}

CLockOrderBarrier::~CLockOrderBarrier()
{
    t_locks.base = m_outerBase;
}
