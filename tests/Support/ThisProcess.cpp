#include "Support/ThisProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

// Defined by the sanitizers' run-time libraries, and null without one.
extern "C" [[gnu::weak, gnu::visibility("default")]] void __sanitizer_set_report_fd(void* descriptor);
extern "C" [[gnu::weak, gnu::visibility("default")]] size_t __sanitizer_get_current_allocated_bytes();

namespace Test
{
namespace
{

/// Spreads the processes of a run over the ports, so that each mostly finds its first one free.
constexpr unsigned kPortSpread = 7919;

int CountEntries(const char* folder)
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

void SetVariable(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
    {
        setenv(name.c_str(), value->c_str(), 1);
    }
    else
    {
        unsetenv(name.c_str());
    }
}

/// A sanitizer ends the process with its report, which would be lost in a capture.
void SendSanitizerReportsTo(intptr_t descriptor)
{
    if (__sanitizer_set_report_fd != nullptr)
    {
        __sanitizer_set_report_fd(reinterpret_cast<void*>(descriptor));
    }
}

/// The ports that the kernel hands out itself, for a bind to port 0 or a connect, are those of any process; ours lie
/// below them, or above where nothing is left below.
std::pair<int, int> ReservablePorts()
{
    constexpr int kLowest = 20000;
    constexpr int kHighest = 65536;
    constexpr int kFewest = 1000;
    int low = 0;
    int high = 0;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
    return low - kLowest >= kFewest ? std::pair(kLowest, low) : std::pair(high + 1, kHighest);
}

bool IsFree(uint16_t port, Transport transport)
{
    const int probe = socket(AF_INET, (transport == Transport::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return bound;
}

/// Holds the port among all test processes for as long as this one lives, with an abstract socket of its name.
bool Reserve(uint16_t port)
{
    const int holder = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    const std::string name = "quorvid-tests/port/" + std::to_string(port);
    std::copy(name.begin(), name.end(), address.sun_path + 1); // The leading zero makes it abstract.
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(holder, reinterpret_cast<const sockaddr*>(&address), size) != 0)
    {
        close(holder);
        return false;
    }
    return true;
}

} // namespace

int CountThreads()
{
    return CountEntries("/proc/self/task");
}

int CountDescriptors()
{
    return CountEntries("/proc/self/fd");
}

size_t MemoryInUse()
{
    if (__sanitizer_get_current_allocated_bytes != nullptr)
    {
        return __sanitizer_get_current_allocated_bytes();
    }
    size_t pages = 0;
    size_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    return residentPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

bool IsAsleep(int threadId)
{
    // The state follows the name, which is in parentheses and may hold anything.
    std::ifstream stat("/proc/self/task/" + std::to_string(threadId) + "/stat");
    const std::string line(std::istreambuf_iterator<char>(stat), {});
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd, 3, ") S") == 0;
}

uint16_t FreePort(Transport transport)
{
    const auto [first, end] = ReservablePorts();
    const auto span = static_cast<unsigned>(end - first);
    static std::atomic<unsigned> calls = 0;
    const unsigned start = static_cast<unsigned>(getpid()) * kPortSpread + calls++;
    for (unsigned step = 0; step < span; ++step)
    {
        const auto port = static_cast<uint16_t>(first + (start + step) % span);
        if (IsFree(port, transport) && Reserve(port))
        {
            return port;
        }
    }
    throw std::runtime_error("No free port");
}

CScopedVariable::CScopedVariable(std::string name, const std::optional<std::string>& value) : m_strName(std::move(name))
{
    if (const char* before = std::getenv(m_strName.c_str()))
    {
        m_before = before;
    }
    SetVariable(m_strName, value);
}

CScopedVariable::~CScopedVariable()
{
    SetVariable(m_strName, m_before);
}

CStderrCapture::CStderrCapture() : m_iRealStderr(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0))
{
    SendSanitizerReportsTo(m_iRealStderr);
    const int file = open(m_folder.PathOf("stderr").c_str(), O_WRONLY | O_CREAT, S_IRUSR | S_IWUSR);
    dup2(file, STDERR_FILENO);
    close(file);
}

CStderrCapture::~CStderrCapture()
{
    dup2(m_iRealStderr, STDERR_FILENO);
    SendSanitizerReportsTo(STDERR_FILENO);
    close(m_iRealStderr);
    std::fputs(Text().c_str(), stderr);
}

std::string CStderrCapture::Text() const
{
    return ReadText(m_folder.PathOf("stderr"));
}

} // namespace Test
