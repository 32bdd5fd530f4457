#pragma once

#include "Runtime/Mutex.h"

#include <chrono>

/// A manual-reset event: once set, it lets every wait through until it is reset. Any thread may call it.
class XRT_Event
{
public:
    void Set();
    void Reset();
    bool IsSet() const;

    void Wait() const;
    /// False when the time ran out first. `while (!stop.Wait(period))` is a loop that ends at once when told to.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    mutable CMutex m_mtxState{ELockRank::Event};
    mutable CConditionVariable m_cvSet;
    bool m_bSet QV_GUARDED_BY(m_mtxState) = false;
};
