#pragma once

#include <cstdint>

// Crash-dump support keeps its state and nothing more: the library installs no signal handler, and core files are the
// host's business.

/// False when it is installed already.
[[nodiscard]] bool Fallox_Install();
void Fallox_Remove();
/// False while it is not installed.
[[nodiscard]] bool Fallox_SetDumpType(uint32_t type);
