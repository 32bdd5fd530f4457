/*
 * Keeps a list of the calls under way, which the threads that make them and the watching thread
 * share under one mutex. A CWatch adds its entry when it is made and takes it out when it goes.
 * The thread looks at the list once per kPeriod and aborts the process when the front entry is too
 * old.
 */
#include "HostSupport/Watchdog.h"

#include "HostSupport/OwnFolder.h"
#include "Support/Wait.h"

#include <cstdio>
#include <cstdlib>

namespace Test
{
namespace
{

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPeriod{50};

} // namespace

CWatchdog::CWatch::CWatch(CWatchdog& watchdog, const char* name, int handle) : m_watchdog(watchdog)
{
    const std::scoped_lock lock(watchdog.m_mtxCalls);
    // The clock is read under the lock, so the order of the list is the order of the times, and
    // checking the front is enough.
    m_call = watchdog.m_lCalls.insert(watchdog.m_lCalls.end(), {name, handle, Clock::now()});
}

CWatchdog::CWatch::~CWatch()
{
    const std::scoped_lock lock(m_watchdog.m_mtxCalls);
    m_watchdog.m_lCalls.erase(m_call);
}

CWatchdog::CWatchdog()
    : m_thread([this](const std::stop_token& end) {
          while (!end.stop_requested())
          {
              std::this_thread::sleep_for(kPeriod);
              AbortIfACallHangs();
          }
      })
{}

void CWatchdog::AbortIfACallHangs()
{
    const std::scoped_lock lock(m_mtxCalls);
    if (m_lCalls.empty() || Clock::now() - m_lCalls.front().begin < kDeadline)
    {
        return;
    }
    std::fprintf(stderr, "A call hangs. The library's log is kept in %s\n", LogFolder().c_str());
    for (const Call& call : m_lCalls)
    {
        const std::chrono::duration<double> age = Clock::now() - call.begin;
        std::fprintf(stderr, "  for %.1f s on handle %d: %s\n", age.count(), call.handle, call.name);
    }
    std::abort();
}

} // namespace Test
