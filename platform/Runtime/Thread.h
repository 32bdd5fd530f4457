#pragma once

#include "Runtime/Mutex.h"

#include <atomic>
#include <functional>
#include <thread>

/// A named thread that is joined by its owner, lets no exception out and never takes SIGPIPE.
/// Any thread may call it, the thread itself included.
class XRT_Thread
{
public:
    XRT_Thread() = default;
    /// Joins. A body that destroys its own `XRT_Thread` runs on to its end, and must touch its owner no more.
    ~XRT_Thread();

    /// Joins an earlier body, then runs this one. `name` is a literal of at most 15 characters.
    /// False when no thread can be had, or when it is called from the thread itself.
    [[nodiscard]] bool Start(const char* name, std::function<void()> body);
    /// Returns when the body has ended. On the thread itself it returns at once, and a later call joins.
    void Join();

    /// From a good `Start` until the join, whether or not the body has ended.
    bool IsJoinable() const { return m_id.load() != std::thread::id(); }
    bool IsCurrent() const;

private:
    void JoinLocked() QV_REQUIRES(m_mtxThread);

    CMutex m_mtxThread{ELockRank::Thread};
    std::thread m_thread QV_GUARDED_BY(m_mtxThread);
    /// Written under `m_mtxThread`, and by the body as it begins; IsJoinable and IsCurrent read it without a lock.
    std::atomic<std::thread::id> m_id;
};

/// Sets who is told of an exception that ended a thread's body.
void XRT_SetThreadFailureHandler(void (*handler)(const char* threadName, const char* what));

/// Inside a catch-all: whether what is caught is the unwind of a thread that the host ends inside its callback (as
/// `pthread_exit` does). The handler must then rethrow it.
bool XRT_IsThreadEnding();
