#pragma once

#include <chrono>
#include <list>
#include <mutex>
#include <thread>

namespace Test
{

/// Ends the process when a call has not returned by the tests' deadline, and names all calls that are under way, the
/// oldest first. Under a debugger, that is the moment to look at the threads.
class CWatchdog
{
    struct Call
    {
        const char* name;
        int handle;
        std::chrono::steady_clock::time_point begin;
    };

public:
    /// Watches the call that its thread makes while it lives.
    class [[nodiscard]] CWatch
    {
    public:
        CWatch(CWatchdog& watchdog, const char* name, int handle = 0);
        ~CWatch();
        CWatch(const CWatch&) = delete;
        CWatch& operator=(const CWatch&) = delete;

    private:
        CWatchdog& m_watchdog;
        std::list<Call>::iterator m_call;
    };

    CWatchdog();

private:
    void AbortIfACallHangs();

    std::mutex m_mtxCalls;
    std::list<Call> m_lCalls; ///< The oldest first.
    std::jthread m_thread;
};

} // namespace Test
