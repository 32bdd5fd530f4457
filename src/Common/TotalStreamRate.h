#pragma once

#include <atomic>

/// Answers the sum of all players' stream rates in kilobits a second, and waits for nothing. The handle table
/// installs it, for components that must not know the players; they read it without a lock.
inline std::atomic<int (*)()> g_getTotalStreamRate{[] { return 0; }};
