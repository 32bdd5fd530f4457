#include "bench/Meters.h"

#include "Support/Files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace Bench
{
namespace
{

double StatusMiB(const std::string& field)
{
    constexpr double kKiBPerMiB = 1024;
    const std::string status = Test::ReadText("/proc/self/status");
    return std::stod(status.substr(status.find(field) + field.size())) / kKiBPerMiB;
}

[[noreturn]] void BeChild(int pipe, std::span<std::byte> result, const std::function<void()>& fill)
{
    try
    {
        fill();
        _exit(write(pipe, result.data(), result.size()) == std::ssize(result) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        _exit(EXIT_FAILURE);
    }
}

} // namespace

double ToMs(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double CpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return ToMs(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

double ResidentMemory()
{
    return StatusMiB("VmRSS:");
}

double PeakResidentMemory()
{
    return StatusMiB("VmHWM:");
}

double LoadAverage()
{
    return std::stod(Test::ReadText("/proc/loadavg"));
}

void CTimes::Add(Clock::duration time)
{
    m_dSum += ToMs(time);
    m_dWorst = std::max(m_dWorst, ToMs(time));
    ++m_iCount;
}

void RunInChild(std::span<std::byte> result, const std::function<void()>& fill)
{
    std::array<int, 2> ends{};
    std::fflush(stdout);
    const pid_t child = pipe(ends.data()) == 0 ? fork() : -1;
    if (child < 0)
    {
        throw std::runtime_error("There is no process to measure in.");
    }
    if (child == 0)
    {
        BeChild(ends[1], result, fill);
    }

    close(ends[1]);
    const bool isWhole = read(ends[0], result.data(), result.size()) == std::ssize(result);
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || status != 0 || !isWhole)
    {
        throw std::runtime_error("A measurement has failed.");
    }
}

} // namespace Bench
