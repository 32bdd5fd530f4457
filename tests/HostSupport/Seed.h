#pragma once

#include <cstdint>

namespace Test
{

/// The number that the environment variable holds, or `otherwise`.
uint32_t FromEnvironment(const char* name, uint32_t otherwise);

/// The seed of a test's random choices: $QV_STRESS_SEED, or a new one. It is printed before anything is chosen, so that
/// a run that fails or hangs can be repeated.
uint32_t StressSeed();

} // namespace Test
