#include "Runtime/Thread.h"
#include "Runtime/Mutex.h"

#include <cxxabi.h>
#include <pthread.h>
#include <signal.h>

#include <exception>
#include <system_error>

namespace
{

std::atomic<void (*)(const char*, const char*)> g_failureHandler; ///< Read without a lock by every failing thread.

void ReportFailure(const char* name, const char* what)
{
    if (const auto handler = g_failureHandler.load())
    {
        handler(name, what);
    }
}

/// A peer that hangs up must give this thread an error code, and leave the host's signal settings alone.
void BlockBrokenPipeSignal()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void RunBody(const char* name, const std::function<void()>& body)
{
    pthread_setname_np(pthread_self(), name);
    BlockBrokenPipeSignal();
    try
    {
        body();
    }
    catch (const std::exception& error)
    {
        ReportFailure(name, error.what());
    }
    catch (...)
    {
        if (XRT_IsThreadEnding())
        {
            throw;
        }
        ReportFailure(name, "unknown exception");
    }
}

} // namespace

XRT_Thread::~XRT_Thread()
{
    CScopedLock lock(m_mtxThread);
    if (IsCurrent())
    {
        m_thread.detach();
    }
    JoinLocked();
}

bool XRT_Thread::Start(const char* name, std::function<void()> body)
{
    if (IsCurrent())
    {
        return false;
    }
    CScopedLock lock(m_mtxThread);
    JoinLocked();
    try
    {
        m_thread = std::thread([this, name, run = std::move(body)] {
            m_id = std::this_thread::get_id(); // The body may ask before `Start` has returned.
            RunBody(name, run);
        });
    }
    catch (const std::system_error& error)
    {
        ReportFailure(name, error.what());
        return false;
    }
    m_id = m_thread.get_id();
    return true;
}

void XRT_Thread::Join()
{
    if (!IsCurrent())
    {
        CScopedLock lock(m_mtxThread);
        JoinLocked();
    }
}

bool XRT_Thread::IsCurrent() const
{
    return m_id.load() == std::this_thread::get_id();
}

void XRT_Thread::JoinLocked()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    m_id = std::thread::id();
}

void XRT_SetThreadFailureHandler(void (*handler)(const char*, const char*))
{
    g_failureHandler = handler;
}

bool XRT_IsThreadEnding()
{
    // The unwind is no exception of C++, so it has no type.
    return abi::__cxa_current_exception_type() == nullptr;
}
