#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <type_traits>

namespace Bench
{

using Clock = std::chrono::steady_clock;

double ToMs(Clock::duration duration);

/// The CPU time that this process has used, in ms.
double CpuMs();
/// In MiB.
double ResidentMemory();
double PeakResidentMemory();
/// How many threads have wanted a core in the last minute.
double LoadAverage();

/// Of some times, in ms.
class CTimes
{
public:
    void Add(Clock::duration time);

    double Mean() const { return m_dSum / m_iCount; }
    double Worst() const { return m_dWorst; }
    int Count() const { return m_iCount; }

private:
    double m_dSum = 0;
    double m_dWorst = 0;
    int m_iCount = 0;
};

/// Has a child process fill `result`. Throws if it fails.
void RunInChild(std::span<std::byte> result, const std::function<void()>& fill);

/// Measures in a process of its own, so that no figure profits from memory that an earlier one has left behind.
template <typename Measure>
auto InOwnProcess(Measure measure)
{
    std::invoke_result_t<Measure> result{};
    static_assert(std::is_trivially_copyable_v<decltype(result)>);
    RunInChild(std::as_writable_bytes(std::span(&result, 1)), [&] { result = measure(); });
    return result;
}

} // namespace Bench
