#include "HostSupport/Seed.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace Test
{

uint32_t FromEnvironment(const char* name, uint32_t otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr ? static_cast<uint32_t>(std::stoul(text)) : otherwise;
}

uint32_t StressSeed()
{
    const uint32_t seed = FromEnvironment("QV_STRESS_SEED", std::random_device()());
    std::cout << "QV_STRESS_SEED=" << seed << std::endl;
    return seed;
}

} // namespace Test
