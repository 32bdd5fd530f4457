#pragma once

#include "Runtime/Event.h"
#include "Runtime/Thread.h"

namespace Base
{

/// The base of an object whose thread does one step again and again. The object ends the thread in its own destructor.
class CSingleBaseThreadNoAssert
{
public:
    /// Steps at once, and waits `intervalMs` between its steps. True when the thread runs afterwards.
    [[nodiscard]] bool BeginThread(int intervalMs);
    /// Returns when a running step has returned. From a step, it only makes that the last.
    void EndThread();

protected:
    explicit CSingleBaseThreadNoAssert(const char* threadName) : m_pThreadName(threadName) {}
    virtual ~CSingleBaseThreadNoAssert() = default;

    virtual void Step() = 0;

private:
    const char* m_pThreadName;
    XRT_Event m_hEndEvent;
    XRT_Thread m_thread;
};

} // namespace Base
