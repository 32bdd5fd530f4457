#pragma once

#include "Runtime/Mutex.h"

#include <chrono>
#include <optional>

namespace FRAMIX
{

using Clock = std::chrono::steady_clock;

/// Lets one thread sleep until there may be work for it. It may be rung under any lock.
class CWakeup
{
public:
    void Ring()
    {
        {
            const CScopedLock lock(m_mtxRung);
            m_bRung = true;
        }
        m_cvRung.notify_one();
    }

    /// Returns at once if it has been rung since the last sleep.
    void Sleep(std::optional<Clock::duration> atMost)
    {
        CUniqueLock lock(m_mtxRung);
        const auto isRung = [this]() QV_REQUIRES(m_mtxRung) { return m_bRung; };
        if (atMost)
        {
            m_cvRung.wait_for(lock, *atMost, isRung);
        }
        else
        {
            m_cvRung.wait(lock, isRung);
        }
        m_bRung = false;
    }

private:
    CMutex m_mtxRung{ELockRank::Wakeup};
    CConditionVariable m_cvRung;
    bool m_bRung QV_GUARDED_BY(m_mtxRung) = false;
};

} // namespace FRAMIX
