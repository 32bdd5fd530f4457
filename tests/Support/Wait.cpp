#include "Support/Wait.h"

#include <thread>

namespace Test
{

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    constexpr std::chrono::milliseconds kPollInterval(5);
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

bool HoldsFor(const std::function<bool()>& condition, std::chrono::milliseconds period)
{
    return !WaitUntil([&] { return !condition(); }, period);
}

} // namespace Test
