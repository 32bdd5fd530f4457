#pragma once

#include "Support/Files.h"

#include <optional>
#include <string>

namespace Test
{

/// A thread that has been joined may be counted for a moment longer: compare within `WaitUntil`.
int CountThreads();
int CountDescriptors();
/// What the process holds: its resident memory; or under a sanitizer, whose allocator keeps freed memory for a while,
/// what its heap has given out and not had back.
size_t MemoryInUse();

/// Whether a thread of this process, by its gettid(), is asleep in the kernel: waiting for a lock, a condition or
/// input.
bool IsAsleep(int threadId);

enum class Transport
{
    Tcp,
    Udp
};

/// A port on 127.0.0.1 that nothing uses just now, and that the system hands out to nobody and no other test process
/// takes while this one lives: whoever it is meant for can bind it later.
uint16_t FreePort(Transport transport = Transport::Tcp);

/// Sets an environment variable, or with no value removes it, for as long as the object lives.
/// Make it before the threads that read the environment.
class CScopedVariable
{
public:
    CScopedVariable(std::string name, const std::optional<std::string>& value);
    ~CScopedVariable();
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_before;
};

/// Takes what the process writes to stderr, and passes it on when the object goes.
class CStderrCapture
{
public:
    CStderrCapture();
    ~CStderrCapture();
    CStderrCapture(const CStderrCapture&) = delete;
    CStderrCapture& operator=(const CStderrCapture&) = delete;

    std::string Text() const;

private:
    CTempFolder m_folder;
    int m_iRealStderr;
};

} // namespace Test
