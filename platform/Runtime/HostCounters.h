#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The machine's load, from /proc and /sys. Each call gives nothing when its figure cannot be read.
// `root` is put before every path: it is empty for this machine, and a folder of such files in a test.

struct XRT_Adapter
{
    std::string name;
    std::vector<std::string> ips;
};

struct XRT_NetworkFlow
{
    uint64_t sentBytes = 0;
    uint64_t receivedBytes = 0;
    uint32_t speedMbit = 0; ///< 1024 where the adapter does not tell.
    std::string mac;        ///< As "00:1a:2b:3c:4d:5e".
};

/// One processor's time since the machine started, in the kernel's ticks.
struct XRT_ProcessorTimes
{
    uint64_t idle = 0;
    uint64_t total = 0; ///< Idle included.
};

struct XRT_MemoryStatus
{
    uint64_t totalBytes = 0;
    uint64_t availableBytes = 0;
};

struct XRT_ProcessUsage
{
    std::chrono::milliseconds cpuTime{};
    uint64_t residentBytes = 0;
};

/// The adapters that are up and have an IPv4 address.
std::optional<std::vector<XRT_Adapter>> XRT_GetAdapterInfo();
std::optional<XRT_NetworkFlow> XRT_GetNetWorkFlowDataEx(const std::string& root, const std::string& adapter);

/// One entry for each processor.
std::vector<XRT_ProcessorTimes> XRT_GetCPUPerformance(const std::string& root);
std::optional<XRT_MemoryStatus> XRT_GetMemoryStatus(const std::string& root);
std::optional<XRT_ProcessUsage> XRT_GetProcessUsage(const std::string& root, int processId);

/// The firmware's "SystemFamily" text.
std::optional<std::string> XRT_GetSystemFamily(const std::string& root);
