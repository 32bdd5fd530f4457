#pragma once

#include "Decoder/Engine/PlayClock.h"

#include <atomic>

namespace Test
{

/// While it lives, play goes by a time that stands still until the test moves it.
class CDrivenClock
{
public:
    CDrivenClock()
    {
        FRAMIX::CPlayClock::SetTimeSource([] { return FRAMIX::Clock::time_point(s_now.load()); });
    }

    ~CDrivenClock() { FRAMIX::CPlayClock::SetTimeSource(nullptr); }

    void Advance(FRAMIX::Clock::duration time) { s_now = s_now.load() + time; }

private:
    static inline std::atomic<FRAMIX::Clock::duration> s_now{};
};

} // namespace Test
