#pragma once

#include "Runtime/Process.h"

#include <atomic>
#include <cstdint>

namespace LQM_PROCESS
{

/// Names a player to the link tool and back. No player has the key 0.
using SessionKey = uint64_t;

/// A key that no other player has, in this process or another: two hosts can reach one tool.
inline SessionKey NewSessionKey()
{
    static std::atomic<uint32_t> count; // Counted without a lock.
    return static_cast<SessionKey>(XRT_GetProcessId()) << 32 | ++count;
}

} // namespace LQM_PROCESS
