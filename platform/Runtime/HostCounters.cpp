#include "Runtime/HostCounters.h"

#include "Runtime/File.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <sstream>

namespace
{

constexpr uint32_t kUnknownSpeedMbit = 1024;
constexpr uint64_t kBytesPerKiB = 1024;

std::istringstream Open(const std::string& path)
{
    return std::istringstream(XRT_ReadFile(path).value_or(""));
}

/// The first word or number of a file.
template <typename T>
std::optional<T> ReadValue(const std::string& path)
{
    T value{};
    return Open(path) >> value ? std::optional<T>(value) : std::nullopt;
}

/// The number that follows `label` in a text of labelled numbers.
std::optional<uint64_t> LabelledNumber(const std::string& text, std::string_view label)
{
    const size_t at = text.find(label);
    uint64_t value = 0;
    const bool found = at != text.npos && std::istringstream(text.substr(at + label.size())) >> value;
    return found ? std::optional(value) : std::nullopt;
}

void AddAddress(std::vector<XRT_Adapter>& adapters, const ifaddrs& entry)
{
    const std::string_view label = entry.ifa_name;
    const std::string name(label.substr(0, label.find(':'))); // "eth0:1" is a further address of "eth0".
    auto adapter = std::ranges::find(adapters, name, &XRT_Adapter::name);
    if (adapter == adapters.end())
    {
        adapter = adapters.insert(adapters.end(), {name, {}});
    }
    char ip[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr, ip, sizeof ip);
    adapter->ips.emplace_back(ip);
}

} // namespace

std::optional<std::vector<XRT_Adapter>> XRT_GetAdapterInfo()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return std::nullopt;
    }
    std::vector<XRT_Adapter> adapters;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP))
        {
            AddAddress(adapters, *entry);
        }
    }
    freeifaddrs(list);
    return adapters;
}

std::optional<XRT_NetworkFlow> XRT_GetNetWorkFlowDataEx(const std::string& root, const std::string& adapter)
{
    const std::string folder = root + "/sys/class/net/" + adapter;
    const auto sent = ReadValue<uint64_t>(folder + "/statistics/tx_bytes");
    const auto received = ReadValue<uint64_t>(folder + "/statistics/rx_bytes");
    if (!sent || !received)
    {
        return std::nullopt;
    }
    const int speed = ReadValue<int>(folder + "/speed").value_or(-1);
    return XRT_NetworkFlow{*sent, *received, speed < 0 ? kUnknownSpeedMbit : static_cast<uint32_t>(speed),
                           ReadValue<std::string>(folder + "/address").value_or("")};
}

std::vector<XRT_ProcessorTimes> XRT_GetCPUPerformance(const std::string& root)
{
    enum Column
    {
        User,
        Nice,
        System,
        Idle,
        IoWait,
        Interrupt,
        SoftInterrupt,
        Stolen,
        Columns
    };

    std::vector<XRT_ProcessorTimes> processors;
    std::istringstream file = Open(root + "/proc/stat");
    for (std::string line; std::getline(file, line) && line.starts_with("cpu");)
    {
        std::istringstream words(line);
        std::string name;
        std::array<uint64_t, Columns> ticks{};
        words >> name;
        std::ranges::for_each(ticks, [&](uint64_t& column) { words >> column; });
        if (name != "cpu") // That line is the sum of the others.
        {
            processors.push_back({ticks[Idle] + ticks[IoWait], std::reduce(ticks.begin(), ticks.end())});
        }
    }
    return processors;
}

std::optional<XRT_MemoryStatus> XRT_GetMemoryStatus(const std::string& root)
{
    const std::string text = XRT_ReadFile(root + "/proc/meminfo").value_or("");
    const auto total = LabelledNumber(text, "MemTotal:");
    const auto available = LabelledNumber(text, "MemAvailable:");
    if (!total || !available)
    {
        return std::nullopt;
    }
    return XRT_MemoryStatus{*total * kBytesPerKiB, *available * kBytesPerKiB};
}

std::optional<XRT_ProcessUsage> XRT_GetProcessUsage(const std::string& root, int processId)
{
    constexpr int kFieldsBetweenNameAndTimes = 11;
    const std::string folder = root + "/proc/" + std::to_string(processId);
    const std::string stat = XRT_ReadFile(folder + "/stat").value_or("");

    std::istringstream fields(stat.substr(stat.rfind(')') + 1)); // The name before it may hold anything.
    std::string skipped;
    for (int i = 0; i < kFieldsBetweenNameAndTimes; ++i)
    {
        fields >> skipped;
    }
    int64_t userTicks = 0;
    int64_t systemTicks = 0;
    if (!(fields >> userTicks >> systemTicks))
    {
        return std::nullopt;
    }
    const auto resident = LabelledNumber(XRT_ReadFile(folder + "/status").value_or(""), "VmRSS:");
    return XRT_ProcessUsage{std::chrono::milliseconds((userTicks + systemTicks) * 1000 / sysconf(_SC_CLK_TCK)),
                            resident.value_or(0) * kBytesPerKiB};
}

std::optional<std::string> XRT_GetSystemFamily(const std::string& root)
{
    return XRT_ReadFile(root + "/sys/class/dmi/id/product_family");
}
